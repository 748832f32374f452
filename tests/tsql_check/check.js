#!/usr/bin/env node
// Checks that the SQL the branch server sends to SQL Server is T-SQL.
//
//   node check.js [--allow FILE] [--types] FILE...   check statement traces and .sql scripts
//   node check.js --self-test                        run the checker's own cases
//
// A statement trace is the log the branch server writes of every command it
// sends. Each command is reduced to its shape (literals and numbers replaced by
// fixed values, blanks folded, :Name parameters written as @Name), distinct
// shapes are parsed with node-sql-parser's T-SQL grammar, and a shape passes
// only if that grammar accepts it and none of the non-T-SQL forms below slip
// through the parser's leniency. Shapes the parser wrongly refuses are listed,
// with the reason, in allowlist.txt.
//
// With --types the same run also does the type check of types.js: the
// literals of the traces' commands against the column types of the CREATE
// TABLE statements in the .sql files. Each file is read once and each
// distinct command text is lexed once for both checks.
'use strict';

const fs = require('fs');
const path = require('path');
const {
  decode, isTrace, readTrace, sourceOf, lex, tokenize, isSpace,
  SPACE, COMMENT, STRING, NUMBER, BINARY, PARAM, WORD, OP, BACKTICK_NAME,
} = require('./statements.js');
const types = require('./types.js');
// The package's build of the T-SQL grammar alone: the same parser as its
// main module's, without the other dialects' grammars to load.
const { Parser } = require('node-sql-parser/build/transactsql');

const parser = new Parser();
const DIALECT = { database: 'transactsql' };
const DEFAULT_ALLOWLIST = path.join(__dirname, 'allowlist.txt');

// ---------------------------------------------------------------------------
// Lexing and shapes

const LITERAL = "'?'";
const NUMBER_SHAPE = '1';
const BINARY_SHAPE = '0x00';
const SEMICOLON = 0x3b;
const MINUS_SIGN = 0x2d;

// Words after which a minus sign starts a negative number rather than a subtraction.
const VALUE_KEYWORDS = new Set(['SELECT', 'WHERE', 'AND', 'OR', 'NOT', 'ON', 'WHEN', 'THEN',
  'ELSE', 'RETURN', 'BETWEEN', 'IN', 'IS', 'LIKE', 'SET', 'TOP', 'VALUES', 'CASE', 'HAVING', 'BY']);

// Whether the token of `type` from `start` to `end` (type -1: none, the
// start of the text) is one after which a minus sign is a sign.
function startsValue(sql, type, start, end) {
  if (type === -1) return true;
  if (type === OP) return !(end - start === 1 && sql.charCodeAt(start) === 0x29);
  return type === WORD && VALUE_KEYWORDS.has(sql.slice(start, end).toUpperCase());
}

// The shape of a command: every string literal becomes LITERAL, every number
// (with its sign when the sign is unary) becomes NUMBER, blanks fold to one
// space (a newline when the blanks held one), :Name becomes @Name. Names,
// words and comments are kept as they are. An empty statement (a ';' with
// nothing but blanks or comments since the previous one) is dropped: SQL
// Server accepts it (the common ';WITH' idiom after a terminated statement
// relies on that), node-sql-parser does not.
//
// The shape is written character by character into `shapeBuf` and made a
// string once.
let shapeBuf = new Uint16Array(8192);
const utf16 = new TextDecoder('utf-16le');
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

function shapeOf(sql, lexed = lex(sql)) {
  const { count, types, ends } = lexed;
  // A replacement is at most two characters longer than what it replaces.
  if (shapeBuf.length < 2 * sql.length + 16) shapeBuf = new Uint16Array(2 * sql.length + 8192);
  const out = shapeBuf;
  let o = 0;
  let surrogates = false;
  const put = (text) => {
    for (let i = 0; i < text.length; i++) out[o++] = text.charCodeAt(i);
  };
  // The last two tokens other than blanks and comments (type -1: none), and
  // where the last one starts in `out`.
  let lastType = -1;
  let lastStart = 0;
  let lastEnd = 0;
  let lastAt = 0;
  let beforeType = -1;
  let beforeStart = 0;
  let beforeEnd = 0;
  let end = 0;
  for (let k = 0; k < count; k++) {
    const type = types[k];
    const start = end;
    end = ends[k];
    if (type === SPACE) {
      let newline = false;
      for (let i = start; i < end; i++) if (sql.charCodeAt(i) === 0x0a) { newline = true; break; }
      out[o++] = newline ? 0x0a : 0x20;
      continue;
    }
    if (type !== COMMENT) {
      if (type === OP && end - start === 1 && sql.charCodeAt(start) === SEMICOLON &&
          (lastType === -1 || (lastType === OP && lastEnd - lastStart === 1 && sql.charCodeAt(lastStart) === SEMICOLON))) {
        continue;
      }
      if (type === NUMBER && lastType === OP && lastEnd - lastStart === 1 && sql.charCodeAt(lastStart) === MINUS_SIGN &&
          startsValue(sql, beforeType, beforeStart, beforeEnd)) {
        // The sign goes into the number: drop it and what followed it.
        o = lastAt;
        lastType = beforeType;
        lastStart = beforeStart;
        lastEnd = beforeEnd;
      }
      beforeType = lastType;
      beforeStart = lastStart;
      beforeEnd = lastEnd;
      lastType = type;
      lastStart = start;
      lastEnd = end;
      lastAt = o;
      if (type === STRING) { put(LITERAL); continue; }
      if (type === BINARY) { put(BINARY_SHAPE); continue; }
      if (type === NUMBER) { put(NUMBER_SHAPE); continue; }
      if (type === PARAM) out[o++] = 0x40; // '@', then the name as it is
    }
    for (let i = type === PARAM ? start + 1 : start; i < end; i++) {
      const c = sql.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdfff) surrogates = true;
      out[o++] = c;
    }
  }
  let first = 0;
  while (first < o && isSpace(out[first])) first++;
  while (o > first && isSpace(out[o - 1])) o--;
  if (LITTLE_ENDIAN && !surrogates) return utf16.decode(out.subarray(first, o));
  // The decoder would replace a lone surrogate; this keeps every unit.
  let shape = '';
  for (let i = first; i < o; i += 4096) shape += String.fromCharCode.apply(null, out.subarray(i, Math.min(o, i + 4096)));
  return shape;
}

// ---------------------------------------------------------------------------
// Parsing

// Forms node-sql-parser's T-SQL grammar lets through but SQL Server refuses.
const NOT_TSQL_FUNCTIONS = {
  IFNULL: 'IFNULL is not T-SQL; use ISNULL or COALESCE',
  SUBSTR: 'SUBSTR is not T-SQL; use SUBSTRING',
  LENGTH: 'LENGTH is not T-SQL; use LEN or DATALENGTH',
  INSTR: 'INSTR is not T-SQL; use CHARINDEX',
  GROUP_CONCAT: 'GROUP_CONCAT is not T-SQL; use STRING_AGG',
  STRFTIME: 'STRFTIME is not T-SQL; use FORMAT or CONVERT',
  DATETIME: 'DATETIME() is not a T-SQL function; use SYSDATETIME or CAST',
  JULIANDAY: 'JULIANDAY is not T-SQL; use DATEDIFF',
  NOW: 'NOW() is not T-SQL; use SYSDATETIME or GETDATE',
  RANDOM: 'RANDOM() is not T-SQL; use RAND or NEWID',
  LAST_INSERT_ROWID: 'LAST_INSERT_ROWID is not T-SQL; use SCOPE_IDENTITY',
  PRINTF: 'PRINTF is not T-SQL; use FORMAT or CONCAT',
};

function walk(node, visit) {
  if (Array.isArray(node)) {
    for (const item of node) walk(item, visit);
  } else if (node && typeof node === 'object') {
    visit(node);
    for (const key of Object.keys(node)) walk(node[key], visit);
  }
}

function astProblem(ast) {
  let problem = null;
  const note = (msg) => { if (!problem) problem = msg; };
  walk(ast, (n) => {
    // Unknown words make the grammar fall back to reading "X Y" as an
    // assignment statement; T-SQL has no such statement.
    if (n.stmt && n.stmt.type === 'assign') {
      note(`not a T-SQL statement: the parser only read it as the bare words "${n.stmt.left && n.stmt.left.name} ..."`);
    }
    if (n.type === 'replace') note('REPLACE INTO is not T-SQL');
    if (n.type === 'insert' && /ignore|or/i.test(n.prefix || '')) note(`INSERT ${n.prefix} is not T-SQL`);
    if (n.limit && Array.isArray(n.limit.value) && n.limit.value.length) {
      note('LIMIT is not T-SQL; use TOP (n) or OFFSET ... FETCH');
    }
    if (n.type === 'create' && n.if_not_exists) note('CREATE ... IF NOT EXISTS is not T-SQL');
    if (n.type === 'bool') note('TRUE/FALSE are not T-SQL literals; use 1/0');
    if (n.type === 'function' && n.name && Array.isArray(n.name.name) && n.name.name.length === 1) {
      const fn = String(n.name.name[0].value).toUpperCase();
      if (Object.prototype.hasOwnProperty.call(NOT_TSQL_FUNCTIONS, fn)) note(NOT_TSQL_FUNCTIONS[fn]);
    }
  });
  return problem;
}

function tokenProblem(sql) {
  const { count, types, ends } = lex(sql);
  let start = 0;
  for (let k = 0; k < count; k++) {
    const type = types[k];
    const end = ends[k];
    if (type === BACKTICK_NAME) return `backtick quoting ${sql.slice(start, end)} is not T-SQL; use [name]`;
    if (type === OP && end - start === 2) {
      const op = sql.slice(start, end);
      if (op === '&&') return '&& is not T-SQL; use AND';
      if (op === '||') return '|| is not T-SQL before SQL Server 2025; use + or CONCAT';
    }
    start = end;
  }
  return null;
}

// Parses one piece of text; startLine is the line of the shape it starts on.
function parseOne(sql, startLine = 1) {
  let ast;
  try {
    ast = parser.astify(sql, DIALECT);
  } catch (e) {
    const loc = e.location && e.location.start;
    const at = loc ? `line ${loc.line + startLine - 1}, column ${loc.column}: ` : '';
    const msg = String(e.message);
    return { ok: false, message: at + (msg.length > 400 ? msg.slice(0, 400) + '...' : msg) };
  }
  const problem = tokenProblem(sql) || astProblem(ast);
  return problem ? { ok: false, message: problem } : { ok: true };
}

// Words that begin a statement; a command may put statements on separate
// lines without semicolons, and may break a statement over lines too.
const STATEMENT_START = new Set(['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'MERGE', 'IF', 'WHILE',
  'BEGIN', 'COMMIT', 'ROLLBACK', 'SAVE', 'TRUNCATE', 'CREATE', 'ALTER', 'DROP', 'DECLARE',
  'SET', 'EXEC', 'EXECUTE', 'PRINT', 'RETURN']);

// Pieces of a shape, split before each word that starts a statement at the
// beginning of a line, outside brackets.
function lineSegments(shape) {
  const segments = [];
  let start = 0;
  let at = 0;
  let depth = 0;
  let lineStart = false;
  for (const tok of tokenize(shape)) {
    if (tok.type === 'op' && tok.text === '(') depth++;
    if (tok.type === 'op' && tok.text === ')') depth--;
    if (tok.type === 'space') lineStart = tok.text.includes('\n');
    else {
      if (lineStart && depth === 0 && tok.type === 'word' &&
          STATEMENT_START.has(tok.text.toUpperCase()) && at > start) {
        segments.push(shape.slice(start, at));
        start = at;
      }
      lineStart = false;
    }
    at += tok.text.length;
  }
  segments.push(shape.slice(start));
  return segments;
}

// Checks one shape. The whole text is tried first; when that fails and the
// text has several lines that start statements, it is read as a run of
// statements: from each point the longest run of lines that parses is taken.
function checkShape(shape) {
  const whole = parseOne(shape);
  if (whole.ok) return whole;
  const segments = lineSegments(shape);
  if (segments.length < 2) return whole;
  let i = 0;
  while (i < segments.length) {
    let j = segments.length;
    for (; j > i; j--) {
      if (i === 0 && j === segments.length) continue;
      if (parseOne(segments.slice(i, j).join('')).ok) break;
    }
    if (j === i) {
      if (i === 0) return whole;
      const line = segments.slice(0, i).join('').split('\n').length;
      return { ok: false, message: `statement from line ${line}: ${parseOne(segments.slice(i).join(''), line).message}` };
    }
    i = j;
  }
  return { ok: true };
}

// ---------------------------------------------------------------------------
// Checking many shapes
//
// Parsing is most of a run's time, so a large run parses on a worker thread
// (parse_worker.js) while the main thread reads the traces and does the type
// check: shapes go to the worker in batches as they are found, and it
// parses the largest it holds first. The main thread parses nothing itself
// (a second parser on a second thread would pay again the parser's warming
// up, about as much as it would save) unless the worker fails. Results are
// kept by shape, so the output is the same either way.

const WORKER_FROM = 1024 * 1024; // bytes of input
const BATCH_SHAPES = 32;
const BATCH_CHARS = 64 * 1024;
const WORKER_START_MS = 10000;
// Slots of the worker's Int32Array `signals`.
const HANDED_OVER = 0; // counts batches handed over, and the word that there are no more
const NO_MORE = 1;     // 1: the last batch has been handed over
const POSTED = 2;      // results the worker has posted
const STARTED = 3;     // 1 once the worker runs
const GONE = 4;        // 1 once the worker has ended or failed

// Returns {add(shape), results()}: results() gives checkShape's result for
// every shape added, in the order added.
function shapeChecker(useWorker) {
  const shapes = [];
  let worker = null;
  let port = null;
  let signals = null;
  if (useWorker) {
    try {
      const { Worker, MessageChannel } = require('worker_threads');
      const channel = new MessageChannel();
      signals = new Int32Array(new SharedArrayBuffer(4 * 5));
      worker = new Worker(path.join(__dirname, 'parse_worker.js'), {
        workerData: { port: channel.port2, signals },
        transferList: [channel.port2],
      });
      worker.unref();
      worker.on('error', () => {}); // the main thread parses what the worker did not
      port = channel.port1;
    } catch {
      worker = null;
    }
  }
  let batch = [];
  let batchChars = 0;
  const handOver = () => {
    if (!batch.length) return;
    port.postMessage({ first: shapes.length - batch.length, shapes: batch });
    Atomics.add(signals, HANDED_OVER, 1);
    Atomics.notify(signals, HANDED_OVER);
    batch = [];
    batchChars = 0;
  };
  // Takes the worker's results until it has given them all, or has ended or
  // failed, or has not started in WORKER_START_MS.
  const collect = (results) => {
    const { receiveMessageOnPort } = require('worker_threads');
    const since = Date.now();
    for (let got = 0; got < shapes.length;) {
      const posted = Atomics.load(signals, POSTED);
      const m = receiveMessageOnPort(port);
      if (m) {
        const { index, result, error } = m.message;
        if (error) return;
        results[index] = result;
        got++;
      } else if (posted === got) {
        if (Atomics.load(signals, GONE) === 1) return;
        if (Atomics.load(signals, STARTED) === 0 && Date.now() - since > WORKER_START_MS) return;
        Atomics.wait(signals, POSTED, posted, 200);
      }
    }
  };
  return {
    add(shape) {
      shapes.push(shape);
      if (!worker) return;
      batch.push(shape);
      batchChars += shape.length;
      if (batch.length >= BATCH_SHAPES || batchChars >= BATCH_CHARS) handOver();
    },
    results() {
      const results = new Array(shapes.length);
      if (worker) {
        handOver();
        Atomics.store(signals, NO_MORE, 1);
        Atomics.add(signals, HANDED_OVER, 1);
        Atomics.notify(signals, HANDED_OVER);
        collect(results);
        worker.terminate();
        port.close();
      }
      for (let i = 0; i < shapes.length; i++) if (results[i] === undefined) results[i] = checkShape(shapes[i]);
      return results;
    },
  };
}

// ---------------------------------------------------------------------------
// SQL scripts: statements split at top-level semicolons, leading comments dropped.

function scriptStatements(text) {
  const statements = [];
  let current = [];
  let line = 1;
  let startLine = null;
  let depth = 0;
  const flush = () => {
    if (current.length) statements.push({ line: startLine, text: current.join('') });
    current = [];
    startLine = null;
  };
  for (const tok of tokenize(text.replace(/^\uFEFF/, ''))) {
    if (tok.type === 'op' && tok.text === '(') depth++;
    if (tok.type === 'op' && tok.text === ')') depth--;
    if (tok.type === 'op' && tok.text === ';' && depth === 0) {
      flush();
    } else if (current.length || (tok.type !== 'space' && tok.type !== 'comment')) {
      if (startLine === null) startLine = line;
      current.push(tok.text);
    }
    line += tok.text.split('\n').length - 1;
  }
  flush();
  return statements;
}

// ---------------------------------------------------------------------------
// Allowlist: entries of two lines,
//   match: <regular expression, matched against the whole shape>
//   reason: <why SQL Server accepts this shape although the parser refuses it>
// Blank lines and lines starting with # are ignored.

function readAllowlist(text, name) {
  const entries = [];
  const errors = [];
  let pending = null;
  text.split('\n').forEach((raw, k) => {
    const line = raw.replace(/\r$/, '');
    const where = `${name}:${k + 1}`;
    if (/^\s*(#|$)/.test(line)) return;
    let m;
    if ((m = /^match:\s?(.*)$/.exec(line))) {
      if (pending) errors.push(`${name}:${pending.line}: entry without a reason`);
      pending = null;
      try {
        pending = { line: k + 1, pattern: m[1], re: new RegExp(`^(?:${m[1]})$`, 's'), used: 0 };
      } catch (e) {
        errors.push(`${where}: bad pattern: ${e.message}`);
      }
      if (!m[1].trim()) errors.push(`${where}: empty pattern`);
    } else if ((m = /^reason:\s*(.*)$/.exec(line))) {
      if (!pending) errors.push(`${where}: reason without a match line before it`);
      else if (!m[1].trim()) errors.push(`${where}: empty reason`);
      else entries.push({ ...pending, reason: m[1].trim() });
      pending = null;
    } else {
      errors.push(`${where}: expected "match: ..." or "reason: ...", got ${JSON.stringify(line.slice(0, 60))}`);
    }
  });
  if (pending) errors.push(`${name}:${pending.line}: entry without a reason`);
  return { entries, errors };
}

// ---------------------------------------------------------------------------
// A run over files given as {name, buf}. Returns {ok, lines, counts}; with
// options.types also the type check's result as `types`, its lines after
// the parse check's and its verdict in `ok`.

function run(inputs, allow, options = {}) {
  const lines = [];
  const counts = { files: 0, traces: 0, commands: 0, shapes: 0, parsed: 0, allowlisted: 0, failed: 0 };
  const shapes = new Map(); // shape -> {sources: the first three, count}
  const byText = new Map(); // command text -> the entry of its shape in `shapes`
  const fileErrors = [];

  // A worker thread pays when there is much to parse (the traces of a test
  // run); options.threads decides when given.
  let size = 0;
  for (const { buf } of inputs) size += buf.length;
  const checker = shapeChecker(options.threads !== undefined ? options.threads : size >= WORKER_FROM);

  // The type check reads the column types of every .sql file first, so that
  // it can take each command as it comes.
  const typeCheck = options.types ? types.typeCheck() : null;
  if (typeCheck) {
    for (const { name, buf } of inputs) if (name.endsWith('.sql')) typeCheck.readSchema(buf.toString('utf8'));
  }

  // Identical command texts are lexed and reduced once; every command still
  // counts, and the first three of a shape are named.
  const add = (text, source, typed) => {
    counts.commands++;
    let entry = byText.get(text);
    let lexed;
    if (entry === undefined) {
      lexed = lex(text);
      const shape = shapeOf(text, lexed);
      entry = shapes.get(shape);
      if (entry === undefined) {
        shapes.set(shape, (entry = { sources: [], count: 0 }));
        checker.add(shape);
      }
      byText.set(text, entry);
    }
    entry.count++;
    if (entry.sources.length < 3) entry.sources.push(source);
    if (typed) typeCheck.add(text, source, lexed);
  };

  for (const { name, buf } of inputs) {
    counts.files++;
    try {
      if (isTrace(buf) || (buf.length === 0 && !name.endsWith('.sql'))) {
        counts.traces++;
        const typed = typeCheck !== null && !name.endsWith('.sql');
        for (const e of readTrace(buf, name)) if (e.kind === 'sends') add(e.text, sourceOf(name, e), typed);
      } else if (name.endsWith('.sql')) {
        for (const s of scriptStatements(decode(buf, name))) add(s.text, `${name}:${s.line}`, false);
      } else {
        throw new Error(`${name}: neither a statement trace nor a .sql script`);
      }
    } catch (e) {
      fileErrors.push(e.message);
    }
  }

  const checked = checker.results();
  let n = 0;
  for (const [shape, { sources, count }] of shapes) {
    counts.shapes++;
    const result = checked[n++];
    if (result.ok) {
      counts.parsed++;
      continue;
    }
    const entry = allow.find((a) => a.re.test(shape));
    if (entry) {
      entry.used++;
      counts.allowlisted++;
      continue;
    }
    counts.failed++;
    const from = sources.join(', ') + (count > 3 ? ` and ${count - 3} more` : '');
    lines.push(`FAIL ${result.message}`, `  from: ${from}`, ...shape.split('\n').map((l) => `  | ${l}`), '');
  }
  for (const msg of fileErrors) lines.push(`ERROR ${msg}`);
  const unused = allow.filter((a) => a.used === 0);
  for (const a of unused) {
    lines.push(`${counts.traces ? 'ERROR' : 'warning'} allowlist entry at line ${a.line} matched no refused shape: ${a.pattern}`);
  }
  lines.push(`tsql check: ${counts.files} files, ${counts.commands} commands, ${counts.shapes} distinct shapes, ` +
    `${counts.parsed} parsed, ${counts.allowlisted} allowlisted, ${counts.failed} failed`);
  let ok = counts.failed === 0 && fileErrors.length === 0 && !(counts.traces && unused.length);
  if (!typeCheck) return { ok, lines, counts };
  const typesResult = typeCheck.result();
  lines.push(...typesResult.lines);
  ok = ok && typesResult.ok;
  return { ok, lines, counts, types: typesResult };
}

// ---------------------------------------------------------------------------
// Self-test

function traceEntry(time, conn, what, body) {
  if (body === undefined) return Buffer.from(`-- ${time} ${conn} ${what}\n`, 'utf8');
  const bytes = Buffer.from(body, 'utf8');
  return Buffer.concat([Buffer.from(`-- ${time} ${conn} sends ${bytes.length} bytes\n`, 'utf8'), bytes, Buffer.from('\n')]);
}

function selfTest() {
  let passed = 0;
  let failed = 0;
  const expect = (name, cond, detail) => {
    if (cond) passed++;
    else failed++;
    console.log(`${cond ? 'ok  ' : 'FAIL'} ${name}${cond || detail === undefined ? '' : `: ${detail}`}`);
  };
  const T = '2026-12-12 17:09:25';

  // A trace whose bodies hold header-like lines, a literal spanning lines
  // and multi-byte characters: only byte counts can cut it correctly.
  const fakeHeader = `-- ${T} Corvane sends 9 bytes`;
  const bodies = [
    `UPDATE STKMaster SET [Description1] = 'line one\n${fakeHeader}\nline three'\nWHERE [RecID] = 12`,
    `SELECT TOP (200) * FROM SVRTrig WITH (NOLOCK) WHERE [CO] = N'Café €'\n-- ${T} Corvane commits\nORDER BY [RecID]`,
    "IF EXISTS ( SELECT [RecID] FROM STKBalance WITH (NOLOCK) WHERE [CO] = 'A' ) UPDATE STKBalance SET [Onhand] = -3.5 WHERE [CO] = 'A' ELSE INSERT INTO STKBalance ( [CO], [Onhand] ) VALUES ( 'A', -3.5 )",
    'UPDATE STKMstImages SET [Src] = :Src WHERE [CO] = :CO AND [Name] = :WName',
    "DELETE FROM STKPrice WHERE [CO] = '01'\nDELETE FROM STKBalance WHERE [CO] = '01';\nTRUNCATE TABLE STKTemp",
    "SELECT CASE WHEN [Qty] > 0 THEN 'in' ELSE 'out' END AS [State], SYSDATETIME() AS [Now] FROM STKBalance",
    'SET NOCOUNT ON;\nSELECT CONVERT(varchar(10), SYSDATETIME(), 120) AS [Today], SCOPE_IDENTITY() AS [RecID]',
    // Empty statements: a builder's own ';' followed by the batch's ' ;'.
    "INSERT INTO SYSAUDIT ( [CO] ) VALUES ( '01' ) ; ;INSERT INTO OnlineSvrTrig ( [CO] ) VALUES ( '01' ); /* x */ ; ;",
  ];
  const trace = Buffer.concat([
    traceEntry(T, 'Corvane', 'connects to [hq01,1433] CORVANE'),
    traceEntry(T, 'Corvane', 'begins a transaction'),
    traceEntry(T, 'Corvane', 'sets savepoint bs_sp1'),
    traceEntry(T, 'Corvane', 'rolls back to savepoint bs_sp1'),
    ...bodies.map((b) => traceEntry(T, 'Corvane', 'sends', b)),
    traceEntry(T, 'Corvane', 'fails: [42000] Incorrect syntax -- 2026-12-12 near x'),
    traceEntry(T, 'Corvane', 'rolls back'),
    traceEntry(T, 'HQ', 'commits'),
  ]);
  let entries = [];
  try {
    entries = readTrace(trace, 'memory');
  } catch (e) {
    expect('in-memory trace reads', false, e.message);
  }
  const sent = entries.filter((e) => e.kind === 'sends').map((e) => e.text);
  expect('trace: bodies come back byte for byte', JSON.stringify(sent) === JSON.stringify(bodies),
    JSON.stringify(sent).slice(0, 200));
  expect('trace: entry kinds in order',
    entries.map((e) => e.kind).join(',') ===
      'connects,begins a transaction,sets savepoint,rolls back to savepoint,sends,sends,sends,sends,sends,sends,sends,sends,fails,rolls back,commits',
    entries.map((e) => e.kind).join(','));
  expect('trace: header line numbers count body lines', entries.length > 5 && entries[5].line === 10,
    entries.map((e) => e.line).join(','));
  const clean = run([{ name: 'memory.trace', buf: trace }], []);
  expect('trace: every command parses', clean.ok && clean.counts.parsed === bodies.length, clean.lines.join('\n'));

  // Broken traces are errors, not silently skipped.
  const oneCmd = traceEntry(T, 'Corvane', 'sends', 'SELECT 1 AS Alive');
  const broken = {
    'byte count too large': Buffer.from(oneCmd.toString().replace('sends 17', 'sends 40')),
    'byte count too small': Buffer.from(oneCmd.toString().replace('sends 17', 'sends 12')),
    'stray line between entries': Buffer.concat([oneCmd, Buffer.from('SELECT 2\n'), oneCmd]),
    'invalid UTF-8 in a command': Buffer.concat([Buffer.from(`-- ${T} Corvane sends 2 bytes\n`), Buffer.from([0xc3, 0x28, 0x0a])]),
  };
  for (const [what, buf] of Object.entries(broken)) {
    const r = run([{ name: 'broken.trace', buf }], []);
    expect(`trace error: ${what}`, !r.ok && r.lines.some((l) => l.startsWith('ERROR')), r.lines.join('\n'));
  }

  // Statements SQL Server refuses must fail.
  const invalid = [
    'SELEC * FROM X',
    "INSERT INTO T (A) VALUES ('x'",
    'UPDATE T SET = 1',
    'INSERT OR REPLACE INTO T VALUES (1)',
    'SELECT * FROM T LIMIT 5',
    'REPLACE INTO T (A) VALUES (1)',
    'INSERT INTO T SET A = 1',
    'SELECT `A` FROM T',
    'SELECT IFNULL(A, 0) FROM T',
    'SELECT * FROM T WHERE A = TRUE',
    'CREATE TABLE IF NOT EXISTS T (A int)',
    "SELECT * FROM T WHERE A = 'x",
    'UPDATE T SET A = 1\nWHERE',
    'SELECT 1 AS Alive\nLIMIT 5',
    'SELECT 1 AS Alive\nFOO BAR',
  ];
  for (const sql of invalid) {
    const r = checkShape(shapeOf(sql));
    expect(`refused: ${JSON.stringify(sql)}`, !r.ok, 'the checker accepted it');
  }

  // Shapes: literal values do not matter, names and comments are untouched.
  const a = shapeOf("SELECT [D030] FROM T WHERE A = 'it''s' AND B = -12.5e3");
  const b = shapeOf("SELECT [D030] FROM T WHERE A = 'x' AND B = 7");
  expect('shape: literal values do not matter', a === b, `${a} / ${b}`);
  expect('shape: reduced form', a === "SELECT [D030] FROM T WHERE A = '?' AND B = 1", a);
  const kept = shapeOf("SELECT D030, [Col 1], \"X2\" FROM T2 -- row 12 'x'\nWHERE C = N'x'  AND  D = 0x1F");
  expect('shape: names and comments kept, N literal and binary folded',
    kept === "SELECT D030, [Col 1], \"X2\" FROM T2 -- row 12 'x'\nWHERE C = '?' AND D = 0x00", kept);
  expect('shape: subtraction keeps its minus', shapeOf('SELECT A-1, (-2), 3 - -4') === 'SELECT A-1, (1), 1 - 1',
    shapeOf('SELECT A-1, (-2), 3 - -4'));
  expect('shape: :Name becomes @Name, not inside literals',
    shapeOf("SELECT * FROM T WHERE A = :CO AND B = ':x'") === "SELECT * FROM T WHERE A = @CO AND B = '?'");
  expect('shape: stable when reduced again', shapeOf(kept) === kept && shapeOf(a) === a);

  // Scripts split at top-level semicolons only.
  const script = scriptStatements("-- head\nCREATE TABLE [T] (\n  [A] varchar(10) NOT NULL DEFAULT ';'\n);\n-- idx\nCREATE INDEX [IX] ON [T] ([A]);\n");
  expect('script: two statements with their lines',
    script.length === 2 && script[0].line === 2 && script[1].line === 6 && script[1].text === 'CREATE INDEX [IX] ON [T] ([A])',
    JSON.stringify(script));

  // Allowlist: reasons are mandatory, entries cover refused shapes, unused ones fail trace runs.
  const bad = readAllowlist('match: ^X$\n\nmatch: Y\nreason:  \n', 'allow');
  expect('allowlist: entries without a reason are errors', bad.errors.length === 2, bad.errors.join('; '));
  const good = readAllowlist('# c\nmatch: SELEC \\* FROM X\nreason: test entry\nmatch: NEVER\nreason: unused\n', 'allow');
  const bad2 = traceEntry(T, 'Corvane', 'sends', 'SELEC * FROM X');
  const r = run([{ name: 'a.trace', buf: bad2 }], good.entries);
  expect('allowlist: covers a refused shape and fails on an unused entry',
    good.errors.length === 0 && r.counts.allowlisted === 1 && r.counts.failed === 0 && !r.ok &&
      r.lines.some((l) => l.startsWith('ERROR allowlist entry at line 4')), r.lines.join('\n'));

  // A command sent again counts again: the sources name the first three
  // and count the rest, repeated texts included.
  const limit = 'SELECT * FROM T LIMIT 5';
  const repeated = Buffer.concat([limit, limit, 'SELECT * FROM T LIMIT 6', limit, limit]
    .map((sql) => traceEntry(T, 'Corvane', 'sends', sql)));
  const rr = run([{ name: 'r.trace', buf: repeated }], []);
  expect('repeated commands: counted each time',
    rr.counts.commands === 5 && rr.counts.shapes === 1 &&
      rr.lines.includes('  from: r.trace:1 (Corvane), r.trace:3 (Corvane), r.trace:5 (Corvane) and 2 more'),
    rr.lines.join('\n'));

  // --types: the type check runs over the same files and fails the run.
  const schema = Buffer.from('CREATE TABLE [dbo].[STKBalance] (\n    [CO] varchar(2) NOT NULL,\n    [Onhand] float NOT NULL\n);\n');
  const typed = Buffer.concat([
    traceEntry(T, 'Corvane', 'sends', "UPDATE STKBalance SET [Onhand] = 'x' WHERE [CO] = '01'"),
    traceEntry(T, 'Corvane', 'sends', "INSERT INTO STKBalance ( [CO], [Onhand] ) VALUES ( '001', 2 )"),
    traceEntry(T, 'Corvane', 'sends', "UPDATE STKBalance SET [Onhand] = 'x' WHERE [CO] = '01'"),
  ]);
  const inputs = [{ name: 't.trace', buf: typed }, { name: 's.sql', buf: schema }];
  const plain = run(inputs, []);
  const both = run(inputs, [], { types: true });
  expect('--types: literals that do not convert fail the run',
    plain.ok && !both.ok && both.types.failures.length === 2 && both.types.looked === 6 &&
      both.lines[both.lines.length - 1] === 'types check: 3 commands, 6 literals of known columns, 2 failed' &&
      both.lines.includes("FAIL stkbalance.onhand (float): 'x' is no number for float\n  from: t.trace:1 (Corvane)"),
    both.lines.join('\n'));
  // Parsing on a worker thread gives what parsing here gives.
  const mixed = Buffer.concat([trace, bad2, repeated, typed]);
  const one = run([{ name: 'm.trace', buf: mixed }, { name: 's.sql', buf: schema }], [], { types: true, threads: false });
  const two = run([{ name: 'm.trace', buf: mixed }, { name: 's.sql', buf: schema }], [], { types: true, threads: true });
  expect('a worker thread: the same lines as without',
    one.lines.length > 5 && JSON.stringify(one.lines) === JSON.stringify(two.lines) && one.ok === two.ok,
    two.lines.join('\n'));

  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}

// ---------------------------------------------------------------------------

const USAGE = 'usage: node check.js [--allow FILE] [--types] FILE...   |   node check.js --self-test';

function main(argv) {
  if (argv.includes('--self-test')) return selfTest() ? 0 : 1;
  let allowFile = null;
  let typesToo = false;
  const files = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--allow') allowFile = argv[++i];
    else if (argv[i] === '--types') typesToo = true;
    else if (argv[i] === '-h' || argv[i] === '--help' || argv[i].startsWith('--')) {
      console.error(USAGE);
      return 2;
    } else files.push(argv[i]);
  }
  if (!files.length || (argv.includes('--allow') && !allowFile)) {
    console.error(USAGE);
    return 2;
  }
  let allow = { entries: [], errors: [] };
  if (allowFile || fs.existsSync(DEFAULT_ALLOWLIST)) {
    const name = allowFile || DEFAULT_ALLOWLIST;
    try {
      allow = readAllowlist(fs.readFileSync(name, 'utf8'), name);
    } catch (e) {
      allow.errors.push(`${name}: ${e.message}`);
    }
  }
  for (const e of allow.errors) console.log(`ERROR ${e}`);
  const inputs = [];
  const unreadable = [];
  for (const name of files) {
    try {
      inputs.push({ name, buf: fs.readFileSync(name) });
    } catch (e) {
      unreadable.push(`ERROR ${name}: ${e.message}`);
    }
  }
  const result = run(inputs, allow.entries, { types: typesToo });
  for (const l of unreadable) console.log(l);
  for (const l of result.lines) console.log(l);
  return result.ok && !unreadable.length && !allow.errors.length ? 0 : 1;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));
else module.exports = { readTrace, isTrace, tokenize, shapeOf, checkShape, scriptStatements, run };
