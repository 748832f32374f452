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
const fs = require('fs');
const { readTrace, isTrace, tokenize } = require('./check.js');

function bare(name) {
  return name.replace(/^\[|\]$/g, '').replace(/^"|"$/g, '').toLowerCase();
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

function unquote(tok) {
  const t = tok.text.replace(/^[Nn]/, '');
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

// The value token at `i` of `toks` (no spaces), when it is a whole value
// (followed by `,`, `)` or the end of the comparison).
function valueAt(toks, i) {
  let t = toks[i];
  let sign = '';
  if (t && t.type === 'op' && (t.text === '-' || t.text === '+') && toks[i + 1] && toks[i + 1].type === 'number') {
    sign = t.text;
    t = toks[i + 1];
    i += 1;
  }
  if (!t) return null;
  const next = toks[i + 1];
  const ends = !next || (next.type === 'op' && [',', ')', ';'].includes(next.text)) || next.type === 'word';
  if (!ends) return null;
  if (t.type === 'string') return { kind: 'string', text: unquote(t), raw: t.text };
  if (t.type === 'number') return { kind: 'number', raw: sign + t.text };
  if (t.type === 'binary') return { kind: 'binary', raw: t.text };
  if (t.type === 'param') return { kind: 'param', raw: t.text };
  if (t.type === 'word' && /^null$/i.test(t.text)) return { kind: 'null', raw: 'NULL' };
  return null;
}

// The table named at `k` ([dbo].[T] or T) and the index after it.
function tableAt(toks, k) {
  const t = toks[k];
  if (!t || !(t.type === 'word' || t.type === 'name')) return null;
  if (toks[k + 1] && toks[k + 1].text === '.' && toks[k + 2]) return { name: bare(toks[k + 2].text), next: k + 3 };
  return { name: bare(t.text), next: k + 1 };
}

function isWord(t, w) {
  return t && t.type === 'word' && t.text.toUpperCase() === w;
}

// Every (table, column, value, writing) of one command.
function literalsOf(sql) {
  const toks = tokenize(sql).filter((t) => t.type !== 'space' && t.type !== 'comment');
  const out = [];
  let table = null;  // the table of the statement in hand
  for (let i = 0; i < toks.length; i++) {
    const t = toks[i];
    if (isWord(t, 'INSERT') && isWord(toks[i + 1], 'INTO')) {
      const at = tableAt(toks, i + 2);
      if (!at) continue;
      table = at.name;
      let k = at.next;
      if (!(toks[k] && toks[k].text === '(')) continue;
      const columns = [];
      for (k = k + 1; k < toks.length && toks[k].text !== ')'; k++) if (toks[k].text !== ',') columns.push(bare(toks[k].text));
      if (!isWord(toks[k + 1], 'VALUES') || !(toks[k + 2] && toks[k + 2].text === '(')) continue;
      let v = k + 3;
      for (const c of columns) {
        const value = valueAt(toks, v);
        if (value) out.push({ table, column: c, value, writing: true });
        // Past the value (an expression is skipped to the next comma).
        let depth = 0;
        while (v < toks.length && !(depth === 0 && (toks[v].text === ',' || toks[v].text === ')'))) {
          if (toks[v].text === '(') depth++;
          if (toks[v].text === ')') depth--;
          v++;
        }
        v++;
      }
      i = v - 1;
    } else if ((isWord(t, 'UPDATE') || isWord(t, 'FROM')) && tableAt(toks, i + 1)) {
      table = tableAt(toks, i + 1).name;
    } else if (t.text === '=' && table !== null && i > 0 && (toks[i - 1].type === 'name' || toks[i - 1].type === 'word') &&
               !(toks[i - 2] && toks[i - 2].text === '.')) {
      const value = valueAt(toks, i + 1);
      const setting = (() => {
        for (let k = i - 1; k >= 0; k--) {
          if (isWord(toks[k], 'SET')) return true;
          if (isWord(toks[k], 'WHERE') || isWord(toks[k], 'ON') || isWord(toks[k], 'IF') || isWord(toks[k], 'SELECT')) return false;
        }
        return false;
      })();
      if (value) out.push({ table, column: bare(toks[i - 1].text), value, writing: setting });
    }
  }
  return out;
}

function check(commands, tables) {
  const failures = [];
  let looked = 0;
  const seen = new Set();
  for (const { text, where } of commands) {
    for (const l of literalsOf(text)) {
      const columns = tables.get(l.table);
      const col = columns && columns.get(l.column);
      if (!col) continue;
      looked += 1;
      const why = problem(col, l.value, l.writing);
      if (!why) continue;
      const key = `${l.table}.${l.column} ${l.value.raw}`;
      if (seen.has(key)) continue;
      seen.add(key);
      failures.push(`FAIL ${l.table}.${l.column} (${col.type}${col.size ? `(${col.size})` : ''}): ${why}\n  from: ${where}`);
    }
  }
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
  const tables = new Map();
  const commands = [];
  for (const name of argv) {
    const buf = fs.readFileSync(name);
    if (buf.length === 0) continue;  // a scenario skipped on this engine
    if (name.endsWith('.sql')) {
      readSchema(buf.toString('utf8'), tables);
    } else if (isTrace(buf)) {
      for (const e of readTrace(buf, name)) {
        if (e.kind === 'sends') commands.push({ text: e.text, where: `${name}:${e.line} (${e.conn})` });
      }
    } else {
      console.log(`ERROR ${name}: neither a trace nor a .sql file`);
      return 1;
    }
  }
  const { failures, looked } = check(commands, tables);
  for (const f of failures) console.log(f);
  console.log(`types check: ${commands.length} commands, ${looked} literals of known columns, ${failures.length} failed`);
  return failures.length ? 1 : 0;
}

process.exitCode = main(process.argv.slice(2));
