'use strict';
// The type check: every literal the branch server writes into a column, or
// compares a column with, converts under SQL Server's rules into the
// column's declared type in schema/*.sql.
//
//   node types.js [--self-test] TRACE... SCHEMA.sql...
//
// Each TRACE is a statement trace of the program (check.js reads the same
// files); each .sql file is read for its CREATE TABLE statements. The
// literals looked at: the VALUES of "INSERT INTO T ( columns ) VALUES (
// values )", the assignments of "UPDATE T SET [c] = value", and comparisons
// "[c] = value" in a statement about one table (UPDATE T, DELETE FROM T,
// SELECT ... FROM T). A value is a string ('...' or N'...'), a number, a
// binary literal (0x...), NULL, or a parameter (:Name, not checked). The
// rules are SQL Server's conversions (data type conversion chart and CAST and
// CONVERT, Microsoft's Transact-SQL reference) for the types the suite's
// schema declares:
//
//   varchar(n)      a string of at most n characters (written; a comparison
//                   takes any length); a number as its text
//   varchar(max)    anything
//   int             a string of an integer (blanks around it, or empty: 0)
//                   from -2147483648 to 2147483647; a number in that range
//   bit             a string 'TRUE', 'FALSE' or of an integer; any number
//   float           a string of a number with an optional exponent (blanks
//                   around it, or empty: 0); any number
//   varbinary       a binary literal or NULL: a string is never converted
//                   implicitly (Msg 257), not even ''
//
// Exit 1 with each offending literal, its column and the trace line when a
// literal does not convert; 0 otherwise.
//
// check.js --types runs this check in its own run over the same files
// (typeCheck() below), so that the traces are read and lexed once.
const fs = require('fs');
const {
  readTrace, isTrace, sourceOf, lex,
  SPACE, COMMENT, STRING, NAME, NUMBER, BINARY, PARAM, WORD, OP,
} = require('./statements.js');

const bareNames = new Map();

function bare(name) {
  let b = bareNames.get(name);
  if (b === undefined) {
    b = name.replace(/^\[|\]$/g, '').replace(/^"|"$/g, '').toLowerCase();
    bareNames.set(name, b);
  }
  return b;
}

// Table name (without [dbo].) -> column name -> { type, size }.
function readSchema(text, tables) {
  const create = /CREATE\s+TABLE\s+(?:\[dbo\]\.)?\[?([A-Za-z0-9_]+)\]?\s*\(([\s\S]*?)\n\);/gi;
  let m;
  while ((m = create.exec(text))) {
    const columns = new Map();
    for (const line of m[2].split('\n')) {
      const c = /^\s*\[([A-Za-z0-9_]+)\]\s+([a-z]+)(?:\(([^)]*)\))?/i.exec(line);
      if (c) columns.set(c[1].toLowerCase(), { type: c[2].toLowerCase(), size: c[3] ? c[3].toLowerCase() : '' });
    }
    tables.set(m[1].toLowerCase(), columns);
  }
}

function unquote(literal) {
  const t = literal.replace(/^[Nn]/, '');
  return t.slice(1, -1).replace(/''/g, "'");
}

const INT_RE = /^[+-]?\d+$/;
const FLOAT_RE = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// Why `value` ({kind, text}) does not convert into `col`; null when it does.
function problem(col, value, writing) {
  const { type, size } = col;
  if (value.kind === 'null' || value.kind === 'param') return null;
  if (type === 'varchar' || type === 'nvarchar' || type === 'char' || type === 'nchar') {
    if (!writing || size === 'max' || size === '') return null;
    const n = Number(size);
    const text = value.kind === 'string' ? value.text : value.raw;
    if (!(text.length > n)) return null;  // no more characters than UTF-16 units
    return [...text].length > n ? `${[...text].length} characters into ${type}(${n})` : null;
  }
  if (type === 'varbinary' || type === 'binary' || type === 'image') {
    return value.kind === 'string' ? `a string into ${type}: SQL Server converts none implicitly (Msg 257)` : null;
  }
  if (type === 'int' || type === 'bigint' || type === 'smallint' || type === 'tinyint') {
    if (value.kind === 'binary') return null;
    const text = value.kind === 'string' ? value.text.trim() : value.raw;
    if (value.kind === 'string' && text === '') return null;
    if (value.kind === 'string' && !INT_RE.test(text)) return `'${value.text}' is no whole number for ${type}`;
    const v = Number(text);
    const limit = { int: 2147483647, smallint: 32767, tinyint: 255, bigint: 9.2e18 }[type];
    return Number.isFinite(v) && v <= limit && v >= (type === 'tinyint' ? 0 : -limit - 1)
      ? null : `${text} is out of the range of ${type}`;
  }
  if (type === 'bit') {
    if (value.kind !== 'string') return null;
    const text = value.text.trim();
    return /^(true|false)$/i.test(text) || INT_RE.test(text) ? null : `'${value.text}' is no bit value`;
  }
  if (type === 'float' || type === 'real') {
    if (value.kind !== 'string') return null;
    const text = value.text.trim();
    return text === '' || FLOAT_RE.test(text) ? null : `'${value.text}' is no number for ${type}`;
  }
  return null;
}

// Words literalsOf() looks for, as the codes it keeps for them.
const KEYWORDS = new Map(['INSERT', 'INTO', 'VALUES', 'UPDATE', 'FROM', 'SET', 'WHERE', 'ON', 'IF', 'SELECT']
  .map((w, k) => [w, k + 1]));
const [INSERT, INTO, VALUES, UPDATE, FROM, SET, WHERE, ON, IF, SELECT] = [...KEYWORDS.values()];
// No keyword is longer than this, and upper-casing never shortens a word.
const KEYWORD_MAX = 6;

// Whether a word starting with character c may be a keyword: an ASCII
// letter must be the first letter of one; other characters may upper-case
// to one (U+0131 to I, for one).
const INITIALS = new Set([...KEYWORDS.keys()].map((w) => w.toLowerCase().charCodeAt(0)));
function mayStartKeyword(c) {
  return c >= 128 || INITIALS.has(c | 0x20);
}

// Room for the tokens other than blanks and comments of the text in hand.
let sigType = new Uint8Array(4096);
let sigStart = new Int32Array(4096);
let sigEnd = new Int32Array(4096);
let sigKeyword = new Uint8Array(4096);

// Every (table, column, value, writing) of one command; `lexed` is lex(sql)
// when the caller has it already. The tokens looked at are those other
// than blanks and comments: the k-th of them is "token k" below.
function literalsOf(sql, lexed = lex(sql)) {
  const { count, types, ends } = lexed;
  if (sigType.length < count) {
    sigType = new Uint8Array(count + 4096);
    sigStart = new Int32Array(count + 4096);
    sigEnd = new Int32Array(count + 4096);
    sigKeyword = new Uint8Array(count + 4096);
  }
  const T = sigType;
  const S = sigStart;
  const E = sigEnd;
  const K = sigKeyword;
  let len = 0;
  let start = 0;
  for (let k = 0; k < count; k++) {
    const type = types[k];
    const end = ends[k];
    if (type !== SPACE && type !== COMMENT) {
      T[len] = type;
      S[len] = start;
      E[len] = end;
      K[len] = type === WORD && end - start <= KEYWORD_MAX && mayStartKeyword(sql.charCodeAt(start))
        ? KEYWORDS.get(sql.slice(start, end).toUpperCase()) || 0 : 0;
      len++;
    }
    start = end;
  }

  const text = (k) => sql.slice(S[k], E[k]);
  // Whether token k exists and is the one character `c`.
  const is = (k, c) => k >= 0 && k < len && E[k] - S[k] === 1 && sql.charCodeAt(S[k]) === c;
  const keyword = (k) => (k < len ? K[k] : 0);

  // The value at token i, when it is a whole value (followed by `,`, `)`,
  // `;`, a word or the end).
  const valueAt = (i) => {
    if (i >= len) return null;
    let t = i;
    let sign = '';
    if (T[t] === OP && (is(t, PLUS) || is(t, MINUS)) && i + 1 < len && T[i + 1] === NUMBER) {
      sign = text(t);
      t = i + 1;
      i += 1;
    }
    const next = i + 1;
    const ends = next >= len || (T[next] === OP && (is(next, COMMA) || is(next, CLOSE) || is(next, SEMICOLON))) ||
      T[next] === WORD;
    if (!ends) return null;
    const raw = text(t);
    if (T[t] === STRING) return { kind: 'string', text: unquote(raw), raw };
    if (T[t] === NUMBER) return { kind: 'number', raw: sign + raw };
    if (T[t] === BINARY) return { kind: 'binary', raw };
    if (T[t] === PARAM) return { kind: 'param', raw };
    if (T[t] === WORD && /^null$/i.test(raw)) return { kind: 'null', raw: 'NULL' };
    return null;
  };

  // The table named at token k ([dbo].[T] or T) and the token after it.
  const tableAt = (k) => {
    if (k >= len || !(T[k] === WORD || T[k] === NAME)) return null;
    if (is(k + 1, DOT) && k + 2 < len) return { name: bare(text(k + 2)), next: k + 3 };
    return { name: bare(text(k)), next: k + 1 };
  };

  // Whether the nearest of SET, WHERE, ON, IF and SELECT before token i is
  // SET; asked for ever later tokens, so one pass finds them all.
  let scanned = 0;
  let nearest = 0;
  const setting = (i) => {
    for (; scanned < i; scanned++) {
      const w = K[scanned];
      if (w === SET || w === WHERE || w === ON || w === IF || w === SELECT) nearest = w;
    }
    return nearest === SET;
  };

  const out = [];
  let table = null;  // the table of the statement in hand
  for (let i = 0; i < len; i++) {
    if (K[i] === INSERT && keyword(i + 1) === INTO) {
      const at = tableAt(i + 2);
      if (!at) continue;
      table = at.name;
      let k = at.next;
      if (!is(k, OPEN_PAREN)) continue;
      const columns = [];
      for (k = k + 1; k < len && !is(k, CLOSE); k++) if (!is(k, COMMA)) columns.push(bare(text(k)));
      if (keyword(k + 1) !== VALUES || !is(k + 2, OPEN_PAREN)) continue;
      let v = k + 3;
      for (const c of columns) {
        const value = valueAt(v);
        if (value) out.push({ table, column: c, value, writing: true });
        // Past the value (an expression is skipped to the next comma).
        let depth = 0;
        while (v < len && !(depth === 0 && (is(v, COMMA) || is(v, CLOSE)))) {
          if (is(v, OPEN_PAREN)) depth++;
          if (is(v, CLOSE)) depth--;
          v++;
        }
        v++;
      }
      i = v - 1;
    } else if ((K[i] === UPDATE || K[i] === FROM) && tableAt(i + 1)) {
      table = tableAt(i + 1).name;
    } else if (is(i, EQUALS) && table !== null && i > 0 && (T[i - 1] === NAME || T[i - 1] === WORD) && !is(i - 2, DOT)) {
      const value = valueAt(i + 1);
      if (value) out.push({ table, column: bare(text(i - 1)), value, writing: setting(i) });
    }
  }
  return out;
}

const OPEN_PAREN = 0x28;
const CLOSE = 0x29;
const PLUS = 0x2b;
const COMMA = 0x2c;
const MINUS = 0x2d;
const DOT = 0x2e;
const SEMICOLON = 0x3b;
const EQUALS = 0x3d;

// The type check over commands given one by one: add(text, where) for each
// command the program sent, in order, then result(). The column types come
// from readSchema(text) of every schema file, all read before the first
// add(). A command text met again is not looked at again: the literals of a
// text are the same each time, and a failure is reported once, with the
// first command it came from, as if every command were looked at in turn.
function typeCheck(tables = new Map()) {
  const byText = new Map(); // command text -> {looked, problems: [{key, head}]}
  const failures = [];
  const seen = new Set();
  let looked = 0;
  let commands = 0;

  const analyse = (text, lexed) => {
    const found = { looked: 0, problems: [] };
    for (const l of literalsOf(text, lexed)) {
      const columns = tables.get(l.table);
      const col = columns && columns.get(l.column);
      if (!col) continue;
      found.looked += 1;
      const why = problem(col, l.value, l.writing);
      if (!why) continue;
      found.problems.push({
        key: `${l.table}.${l.column} ${l.value.raw}`,
        head: `FAIL ${l.table}.${l.column} (${col.type}${col.size ? `(${col.size})` : ''}): ${why}`,
      });
    }
    return found;
  };

  return {
    readSchema(text) {
      readSchema(text, tables);
    },
    add(text, where, lexed) {
      commands += 1;
      let found = byText.get(text);
      if (found === undefined) byText.set(text, (found = analyse(text, lexed)));
      looked += found.looked;
      for (const p of found.problems) {
        if (seen.has(p.key)) continue;
        seen.add(p.key);
        failures.push(`${p.head}\n  from: ${where}`);
      }
    },
    result() {
      const lines = [...failures,
        `types check: ${commands} commands, ${looked} literals of known columns, ${failures.length} failed`];
      return { ok: failures.length === 0, failures, looked, commands, lines };
    },
  };
}

function check(commands, tables) {
  const run = typeCheck(tables);
  for (const { text, where } of commands) run.add(text, where);
  const { failures, looked } = run.result();
  return { failures, looked };
}

function selfTest() {
  const tables = new Map();
  readSchema(`CREATE TABLE [dbo].[SysReports] (
    [RepName] varchar(10) NOT NULL DEFAULT '',
    [Version] int NOT NULL DEFAULT 0,
    [Amount] float NOT NULL DEFAULT 0,
    [Visible] bit NOT NULL DEFAULT 0,
    [ReportTemplate] varbinary(max) NULL
);`, tables);
  const cases = [
    ["INSERT INTO SysReports ( [RepName], [ReportTemplate] ) VALUES ( 'R1','' )", 1],  // the empty template as text
    ["INSERT INTO SysReports ( [RepName], [ReportTemplate] ) VALUES ( 'R1',0x )", 0],
    ["INSERT INTO SysReports ( [RepName], [Version], [Amount], [Visible] ) VALUES ( 'R1','12','1e3',-1 )", 0],
    ["INSERT INTO SysReports ( [RepName] ) VALUES ( 'ELEVEN CHAR' )", 1],
    ["UPDATE SysReports SET [Version] = '12.5' WHERE [RepName] = 'R1'", 1],
    ["UPDATE SysReports SET [Amount] = 'abc' WHERE [RepName] = 'A name far longer than ten'", 1],
    ["DELETE FROM SysReports WHERE [Version] = 'x'", 1],
    ["SELECT * FROM SysReports WITH (NOLOCK) WHERE [RepName] = 'A name far longer than ten'", 0],
    ["IF EXISTS ( SELECT [RecID] FROM SysReports WHERE [RepName] = 'R' ) UPDATE SysReports SET [Version] = '3' WHERE [RepName] = 'R' ELSE INSERT INTO SysReports ( [RepName], [Visible] ) VALUES ( 'R','maybe' )", 1],
  ];
  let ok = true;
  for (const [sql, expected] of cases) {
    const got = check([{ text: sql, where: 'self-test' }], tables).failures.length;
    if (got !== expected) {
      ok = false;
      console.log(`SELF-TEST FAIL (${got} failures, ${expected} expected): ${sql}`);
    }
  }
  console.log(ok ? 'types check self-test: all cases as expected' : 'types check self-test: FAILED');
  return ok ? 0 : 1;
}

function main(argv) {
  if (argv[0] === '--self-test') return selfTest();
  const schemas = [];
  const traces = [];
  for (const name of argv) {
    const buf = fs.readFileSync(name);
    if (buf.length === 0) continue;  // a scenario skipped on this engine
    if (name.endsWith('.sql')) {
      schemas.push(buf.toString('utf8'));
    } else if (isTrace(buf)) {
      traces.push({ name, entries: readTrace(buf, name) });
    } else {
      console.log(`ERROR ${name}: neither a trace nor a .sql file`);
      return 1;
    }
  }
  const run = typeCheck();
  for (const text of schemas) run.readSchema(text);
  for (const { name, entries } of traces) {
    for (const e of entries) if (e.kind === 'sends') run.add(e.text, sourceOf(name, e));
  }
  const result = run.result();
  for (const l of result.lines) console.log(l);
  return result.ok ? 0 : 1;
}

if (require.main === module) process.exitCode = main(process.argv.slice(2));
else module.exports = { typeCheck, readSchema, literalsOf, problem, check };
