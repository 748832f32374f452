#!/usr/bin/env node
// Checks that the SQL the branch server sends to SQL Server is T-SQL.
//
//   node check.js [--allow FILE] FILE...   check statement traces and .sql scripts
//   node check.js --self-test              run the checker's own cases
//
// A statement trace is the log the branch server writes of every command it
// sends. Each command is reduced to its shape (literals and numbers replaced by
// fixed values, blanks folded, :Name parameters written as @Name), distinct
// shapes are parsed with node-sql-parser's T-SQL grammar, and a shape passes
// only if that grammar accepts it and none of the non-T-SQL forms below slip
// through the parser's leniency. Shapes the parser wrongly refuses are listed,
// with the reason, in allowlist.txt.
'use strict';

const fs = require('fs');
const path = require('path');
const { Parser } = require('node-sql-parser');

const parser = new Parser();
const DIALECT = { database: 'transactsql' };
const DEFAULT_ALLOWLIST = path.join(__dirname, 'allowlist.txt');

// ---------------------------------------------------------------------------
// Statement traces
//
// Entries, in order, each starting with a header line:
//   -- 2026-12-12 17:09:25 Corvane sends 57 bytes   (then 57 bytes, then \n)
//   -- <date> <time> <Connection> connects to [host] database
//   -- <date> <time> <Connection> begins a transaction | commits | rolls back
//   -- <date> <time> <Connection> sets savepoint <name> | rolls back to savepoint <name>
//   -- <date> <time> <Connection> fails: <message>
// A command body may hold anything, header-like lines included, so it is
// taken by its byte count and never by looking for the next header.

const HEADER =
  /^-- (\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(?:\.\d+)?) (\S+) (sends (\d+) bytes|connects to .*|begins a transaction|commits|rolls back|sets savepoint \S+|rolls back to savepoint \S+|fails: (.*))$/;

const utf8 = new TextDecoder('utf-8', { fatal: true });

function decode(bytes, where) {
  try {
    return utf8.decode(bytes);
  } catch {
    throw new Error(`${where}: not valid UTF-8`);
  }
}

function headerLine(buf) {
  const eol = buf.indexOf(0x0a);
  return buf.subarray(0, eol < 0 ? buf.length : eol).toString('utf8');
}

function isTrace(buf) {
  return HEADER.test(headerLine(buf));
}

// Returns the entries of a trace: {line, time, conn, kind, text?, message?}.
// Throws on anything that is not a well-formed trace.
function readTrace(buf, name) {
  const entries = [];
  let pos = 0;
  let line = 1;
  while (pos < buf.length) {
    const eol = buf.indexOf(0x0a, pos);
    if (eol < 0) throw new Error(`${name}:${line}: header line without a newline`);
    const header = decode(buf.subarray(pos, eol), `${name}:${line}`);
    const m = HEADER.exec(header);
    if (!m) throw new Error(`${name}:${line}: not an entry header: ${JSON.stringify(header.slice(0, 100))}`);
    const entry = { line, time: m[1], conn: m[2] };
    pos = eol + 1;
    line += 1;
    if (m[4] !== undefined) {
      const size = Number(m[4]);
      if (pos + size >= buf.length) {
        throw new Error(`${name}:${entry.line}: command of ${size} bytes runs past the end of the file`);
      }
      const body = buf.subarray(pos, pos + size);
      if (buf[pos + size] !== 0x0a) {
        throw new Error(`${name}:${entry.line}: command of ${size} bytes is not followed by a newline`);
      }
      entry.kind = 'sends';
      entry.text = decode(body, `${name}:${entry.line}`);
      for (const b of body) if (b === 0x0a) line += 1;
      pos += size + 1;
      line += 1;
    } else if (m[5] !== undefined) {
      entry.kind = 'fails';
      entry.message = m[5];
    } else {
      entry.kind = m[3].replace(/^(connects|sets savepoint|rolls back to savepoint)(?: to)? .*$/, '$1');
    }
    entries.push(entry);
  }
  return entries;
}

// ---------------------------------------------------------------------------
// Lexing and shapes

const TWO_CHAR_OPS = new Set(['<=', '>=', '<>', '!=', '!<', '!>', '||', '&&', '::', ':=',
  '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=']);
const NUMBER_RE = /0[xX][0-9A-Fa-f]*|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/y;
const WORD_RE = /[A-Za-z_@#$\u0080-\uffff][A-Za-z0-9_@#$\u0080-\uffff]*/y;
const PARAM_RE = /:[A-Za-z_][A-Za-z0-9_]*/y;

function matchAt(re, text, at) {
  re.lastIndex = at;
  const m = re.exec(text);
  return m ? m[0].length : 0;
}

// End of a quoted run starting at `at` (the opening quote), where a doubled
// closing quote stands for itself. -1 when it never closes.
function quotedEnd(text, at, close) {
  let i = at + 1;
  for (;;) {
    const k = text.indexOf(close, i);
    if (k < 0) return -1;
    if (text[k + 1] !== close) return k + 1;
    i = k + 2;
  }
}

// Splits SQL text into tokens {type, text}; type is one of space, comment,
// string, open (unterminated quote or comment), name ([x] or "x"), backtick,
// number, binary, param (:Name), word, op. Concatenating the texts gives back
// the input.
function tokenize(sql) {
  const tokens = [];
  let i = 0;
  const take = (type, end) => {
    tokens.push({ type, text: sql.slice(i, end) });
    i = end;
  };
  while (i < sql.length) {
    const c = sql[i];
    const next = sql[i + 1] || '';
    let len;
    if (/\s/.test(c)) {
      let j = i + 1;
      while (j < sql.length && /\s/.test(sql[j])) j++;
      take('space', j);
    } else if (c === '-' && next === '-') {
      const eol = sql.indexOf('\n', i);
      take('comment', eol < 0 ? sql.length : eol);
    } else if (c === '/' && next === '*') {
      // T-SQL block comments nest.
      let depth = 0;
      let j = i;
      while (j < sql.length) {
        if (sql.startsWith('/*', j)) { depth++; j += 2; }
        else if (sql.startsWith('*/', j)) { depth--; j += 2; if (depth === 0) break; }
        else j++;
      }
      take(depth === 0 ? 'comment' : 'open', j);
    } else if (c === "'" || ((c === 'N' || c === 'n') && next === "'")) {
      const end = quotedEnd(sql, c === "'" ? i : i + 1, "'");
      if (end < 0) take('open', sql.length);
      else take('string', end);
    } else if (c === '[' || c === '"' || c === '`') {
      const end = quotedEnd(sql, i, c === '[' ? ']' : c);
      if (end < 0) take('open', sql.length);
      else take(c === '`' ? 'backtick' : 'name', end);
    } else if ((len = matchAt(NUMBER_RE, sql, i)) && (/\d/.test(c) || /\d/.test(next))) {
      take(/^0[xX]/.test(sql.slice(i, i + 2)) ? 'binary' : 'number', i + len);
    } else if (c === ':' && sql[i - 1] !== ':' && (len = matchAt(PARAM_RE, sql, i))) {
      take('param', i + len);
    } else if ((len = matchAt(WORD_RE, sql, i))) {
      take('word', i + len);
    } else {
      take('op', TWO_CHAR_OPS.has(c + next) ? i + 2 : i + 1);
    }
  }
  return tokens;
}

const LITERAL = "'?'";
const NUMBER = '1';
const BINARY = '0x00';

// Words after which a minus sign starts a negative number rather than a subtraction.
const VALUE_KEYWORDS = new Set(['SELECT', 'WHERE', 'AND', 'OR', 'NOT', 'ON', 'WHEN', 'THEN',
  'ELSE', 'RETURN', 'BETWEEN', 'IN', 'IS', 'LIKE', 'SET', 'TOP', 'VALUES', 'CASE', 'HAVING', 'BY']);

function startsValue(tok) {
  if (!tok) return true;
  if (tok.type === 'op') return tok.text !== ')';
  return tok.type === 'word' && VALUE_KEYWORDS.has(tok.text.toUpperCase());
}

// The shape of a command: every string literal becomes LITERAL, every number
// (with its sign when the sign is unary) becomes NUMBER, blanks fold to one
// space (a newline when the blanks held one), :Name becomes @Name. Names,
// words and comments are kept as they are. An empty statement (a ';' with
// nothing but blanks or comments since the previous one) is dropped: SQL
// Server accepts it (the common ';WITH' idiom after a terminated statement
// relies on that), node-sql-parser does not.
function shapeOf(sql) {
  const out = [];
  const significant = []; // {tok, at} for tokens other than blanks and comments
  for (const tok of tokenize(sql)) {
    let text = tok.text;
    if (tok.type === 'space') {
      out.push(text.includes('\n') ? '\n' : ' ');
      continue;
    }
    if (tok.type === 'comment') {
      out.push(text);
      continue;
    }
    if (tok.type === 'op' && text === ';') {
      const last = significant[significant.length - 1];
      if (!last || (last.tok.type === 'op' && last.tok.text === ';')) continue;
    }
    if (tok.type === 'string') text = LITERAL;
    else if (tok.type === 'binary') text = BINARY;
    else if (tok.type === 'param') text = '@' + text.slice(1);
    else if (tok.type === 'number') {
      text = NUMBER;
      const sign = significant[significant.length - 1];
      if (sign && sign.tok.type === 'op' && sign.tok.text === '-' &&
          startsValue(significant[significant.length - 2] && significant[significant.length - 2].tok)) {
        out.length = sign.at;
        significant.pop();
      }
    }
    significant.push({ tok, at: out.length });
    out.push(text);
  }
  return out.join('').replace(/^\s+|\s+$/g, '');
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
  for (const tok of tokenize(sql)) {
    if (tok.type === 'backtick') return `backtick quoting ${tok.text} is not T-SQL; use [name]`;
    if (tok.type === 'op' && tok.text === '&&') return '&& is not T-SQL; use AND';
    if (tok.type === 'op' && tok.text === '||') return '|| is not T-SQL before SQL Server 2025; use + or CONCAT';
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
// A run over files given as {name, buf}. Returns {ok, lines, counts}.

function run(inputs, allow) {
  const lines = [];
  const counts = { files: 0, traces: 0, commands: 0, shapes: 0, parsed: 0, allowlisted: 0, failed: 0 };
  const shapes = new Map(); // shape -> list of sources
  const fileErrors = [];

  const add = (text, source) => {
    counts.commands++;
    const shape = shapeOf(text);
    if (!shapes.has(shape)) shapes.set(shape, []);
    shapes.get(shape).push(source);
  };

  for (const { name, buf } of inputs) {
    counts.files++;
    try {
      if (isTrace(buf) || (buf.length === 0 && !name.endsWith('.sql'))) {
        counts.traces++;
        for (const e of readTrace(buf, name)) if (e.kind === 'sends') add(e.text, `${name}:${e.line} (${e.conn})`);
      } else if (name.endsWith('.sql')) {
        for (const s of scriptStatements(decode(buf, name))) add(s.text, `${name}:${s.line}`);
      } else {
        throw new Error(`${name}: neither a statement trace nor a .sql script`);
      }
    } catch (e) {
      fileErrors.push(e.message);
    }
  }

  for (const [shape, sources] of shapes) {
    counts.shapes++;
    const result = checkShape(shape);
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
    const from = sources.slice(0, 3).join(', ') + (sources.length > 3 ? ` and ${sources.length - 3} more` : '');
    lines.push(`FAIL ${result.message}`, `  from: ${from}`, ...shape.split('\n').map((l) => `  | ${l}`), '');
  }

  for (const msg of fileErrors) lines.push(`ERROR ${msg}`);
  const unused = allow.filter((a) => a.used === 0);
  for (const a of unused) {
    lines.push(`${counts.traces ? 'ERROR' : 'warning'} allowlist entry at line ${a.line} matched no refused shape: ${a.pattern}`);
  }
  lines.push(`tsql check: ${counts.files} files, ${counts.commands} commands, ${counts.shapes} distinct shapes, ` +
    `${counts.parsed} parsed, ${counts.allowlisted} allowlisted, ${counts.failed} failed`);
  const ok = counts.failed === 0 && fileErrors.length === 0 && !(counts.traces && unused.length);
  return { ok, lines, counts };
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

  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0;
}

// ---------------------------------------------------------------------------

function main(argv) {
  if (argv.includes('--self-test')) return selfTest() ? 0 : 1;
  let allowFile = null;
  const files = [];
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--allow') allowFile = argv[++i];
    else if (argv[i] === '-h' || argv[i] === '--help' || argv[i].startsWith('--')) {
      console.error('usage: node check.js [--allow FILE] FILE...   |   node check.js --self-test');
      return 2;
    } else files.push(argv[i]);
  }
  if (!files.length || (argv.includes('--allow') && !allowFile)) {
    console.error('usage: node check.js [--allow FILE] FILE...   |   node check.js --self-test');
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
  const result = run(inputs, allow.entries);
  for (const l of unreadable) console.log(l);
  for (const l of result.lines) console.log(l);
  return result.ok && !unreadable.length && !allow.errors.length ? 0 : 1;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));
else module.exports = { readTrace, isTrace, tokenize, scriptStatements };
