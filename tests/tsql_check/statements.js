'use strict';
// What check.js and types.js share: reading the branch server's statement
// traces and splitting SQL text into tokens.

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
      if (buf[pos + size] !== 0x0a) {
        throw new Error(`${name}:${entry.line}: command of ${size} bytes is not followed by a newline`);
      }
      entry.kind = 'sends';
      const text = decode(buf.subarray(pos, pos + size), `${name}:${entry.line}`);
      entry.text = text;
      // A newline byte in UTF-8 is always the character '\n'.
      for (let k = text.indexOf('\n'); k >= 0; k = text.indexOf('\n', k + 1)) line += 1;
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

// How a command sent by a trace entry is named in messages.
function sourceOf(name, entry) {
  return `${name}:${entry.line} (${entry.conn})`;
}

// ---------------------------------------------------------------------------
// Lexing
//
// tokenize(sql) splits SQL text into tokens {type, text}; type is one of
//   space    a run of blanks (what JavaScript's \s matches)
//   comment  -- up to the end of the line (the newline not included), or a
//            /* */ comment, which nests as in T-SQL
//   string   '...' or N'...' (n'...' too), a doubled quote standing for itself
//   open     a quote or comment that never closes; it runs to the end
//   name     [x] or "x", a doubled closing bracket or quote standing for itself
//   backtick `x`
//   number   digits with an optional fraction and exponent, or .digits
//   binary   0x or 0X and the hexadecimal digits after it
//   param    :Name (ASCII letters, digits and _), unless the ':' follows a ':'
//   word     a letter, _, @, #, $ or any character from U+0080 up, then
//            those and digits (characters from U+0080 up include blanks
//            such as U+00A0 once a word has started)
//   op       one of the two-character operators below, else one character.
// Concatenating the texts gives back the input. The tests run in the order
// listed here from the first character of a token; characters are UTF-16
// code units, as in the rest of JavaScript.

const TWO_CHAR_OPS = ['<=', '>=', '<>', '!=', '!<', '!>', '||', '&&', '::', ':=',
  '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^='];

// Classes of the ASCII characters.
const C_SPACE = 1;      // \t \n \v \f \r and space
const C_DIGIT = 2;
const C_HEX = 4;        // 0-9 A-F a-f
const C_WORD = 8;       // a word may start with it: A-Z a-z _ @ # $
const C_WORD_REST = 16; // a word may go on with it: the above and digits
const C_PARAM = 32;     // a parameter name may start with it: A-Z a-z _
const C_PARAM_REST = 64; // a parameter name may go on with it: the above and digits
const ASCII = new Uint8Array(128);
for (let c = 0; c < 128; c++) {
  const ch = String.fromCharCode(c);
  let cls = 0;
  if (c === 0x20 || (c >= 0x09 && c <= 0x0d)) cls |= C_SPACE;
  if (ch >= '0' && ch <= '9') cls |= C_DIGIT | C_HEX | C_WORD_REST | C_PARAM_REST;
  if ((ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f')) cls |= C_HEX;
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch === '_') {
    cls |= C_WORD | C_WORD_REST | C_PARAM | C_PARAM_REST;
  }
  if (ch === '@' || ch === '#' || ch === '$') cls |= C_WORD | C_WORD_REST;
  ASCII[c] = cls;
}
const TWO_CHAR = new Set(TWO_CHAR_OPS.map((op) => op.charCodeAt(0) * 128 + op.charCodeAt(1)));

// The blanks from U+0080 up (JavaScript's \s).
function isWideSpace(c) {
  return c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 || c === 0x2029 ||
    c === 0x202f || c === 0x205f || c === 0x3000 || c === 0xfeff;
}

function isSpace(c) {
  return c < 128 ? (ASCII[c] & C_SPACE) !== 0 : isWideSpace(c);
}

function isDigit(c) {
  return c >= 0x30 && c <= 0x39;
}

// The end of the run of characters of class `cls` from `at`.
function runOf(sql, at, cls) {
  const n = sql.length;
  while (at < n) {
    const c = sql.charCodeAt(at);
    if (c >= 128 || (ASCII[c] & cls) === 0) break;
    at++;
  }
  return at;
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

const QUOTE = 0x27;     // '
const DQUOTE = 0x22;    // "
const BACKTICK = 0x60;  // `
const LBRACKET = 0x5b;  // [
const MINUS = 0x2d;
const SLASH = 0x2f;
const STAR = 0x2a;
const DOT = 0x2e;
const COLON = 0x3a;

// Token types as lex() gives them; TYPE_NAMES[t] is the name tokenize() uses.
const SPACE = 0;
const COMMENT = 1;
const STRING = 2;
const OPEN = 3;
const NAME = 4;
const BACKTICK_NAME = 5;
const NUMBER = 6;
const BINARY = 7;
const PARAM = 8;
const WORD = 9;
const OP = 10;
const TYPE_NAMES = ['space', 'comment', 'string', 'open', 'name', 'backtick', 'number', 'binary', 'param', 'word', 'op'];

// Room for the tokens of the text in hand, grown as needed. A text has at
// most as many tokens as characters.
let typeBuf = new Uint8Array(4096);
let endBuf = new Int32Array(4096);

// Splits `sql` into tokens without making an object of each: returns
// {sql, count, types, ends}, where token k has type types[k] and runs from
// ends[k - 1] (0 for the first) to ends[k]. The arrays are reused: the
// result is good until the next call.
function lex(sql) {
  const n = sql.length;
  if (typeBuf.length < n) {
    typeBuf = new Uint8Array(n + 4096);
    endBuf = new Int32Array(n + 4096);
  }
  const types = typeBuf;
  const ends = endBuf;
  let count = 0;
  let i = 0;
  while (i < n) {
    const c = sql.charCodeAt(i);
    const next = i + 1 < n ? sql.charCodeAt(i + 1) : -1;
    let type;
    let j;
    if (c < 128 ? (ASCII[c] & C_SPACE) !== 0 : isWideSpace(c)) {
      type = SPACE;
      j = i + 1;
      while (j < n && isSpace(sql.charCodeAt(j))) j++;
    } else if (c === MINUS && next === MINUS) {
      type = COMMENT;
      j = sql.indexOf('\n', i);
      if (j < 0) j = n;
    } else if (c === SLASH && next === STAR) {
      let depth = 0;
      j = i;
      while (j < n) {
        const a = sql.charCodeAt(j);
        const b = j + 1 < n ? sql.charCodeAt(j + 1) : -1;
        if (a === SLASH && b === STAR) { depth++; j += 2; }
        else if (a === STAR && b === SLASH) { depth--; j += 2; if (depth === 0) break; }
        else j++;
      }
      type = depth === 0 ? COMMENT : OPEN;
    } else if (c === QUOTE || ((c === 0x4e || c === 0x6e) && next === QUOTE)) {
      j = quotedEnd(sql, c === QUOTE ? i : i + 1, "'");
      type = j < 0 ? OPEN : STRING;
      if (j < 0) j = n;
    } else if (c === LBRACKET || c === DQUOTE || c === BACKTICK) {
      j = quotedEnd(sql, i, c === LBRACKET ? ']' : c === DQUOTE ? '"' : '`');
      type = j < 0 ? OPEN : c === BACKTICK ? BACKTICK_NAME : NAME;
      if (j < 0) j = n;
    } else if (c === 0x30 && (next === 0x58 || next === 0x78)) {
      type = BINARY;
      j = runOf(sql, i + 2, C_HEX);
    } else if (isDigit(c) || (c === DOT && isDigit(next))) {
      type = NUMBER;
      j = c === DOT ? i : runOf(sql, i, C_DIGIT);
      if (sql.charCodeAt(j) === DOT) j = runOf(sql, j + 1, C_DIGIT);
      const e = sql.charCodeAt(j);
      if (e === 0x45 || e === 0x65) {
        const s = sql.charCodeAt(j + 1);
        const d = s === 0x2b || s === MINUS ? j + 2 : j + 1;
        if (isDigit(sql.charCodeAt(d))) j = runOf(sql, d, C_DIGIT);
      }
    } else if (c === COLON && next >= 0 && next < 128 && (ASCII[next] & C_PARAM) !== 0 &&
               (i === 0 || sql.charCodeAt(i - 1) !== COLON)) {
      type = PARAM;
      j = runOf(sql, i + 1, C_PARAM_REST);
    } else if (c >= 128 || (ASCII[c] & C_WORD) !== 0) {
      type = WORD;
      j = i + 1;
      while (j < n) {
        const w = sql.charCodeAt(j);
        if (w < 128 && (ASCII[w] & C_WORD_REST) === 0) break;
        j++;
      }
    } else {
      type = OP;
      j = next >= 0 && next < 128 && TWO_CHAR.has(c * 128 + next) ? i + 2 : i + 1;
    }
    types[count] = type;
    ends[count] = j;
    count++;
    i = j;
  }
  return { sql, count, types, ends };
}

// Splits SQL text into tokens {type, text}, as described above.
function tokenize(sql) {
  const { count, types, ends } = lex(sql);
  const tokens = new Array(count);
  let start = 0;
  for (let k = 0; k < count; k++) {
    tokens[k] = { type: TYPE_NAMES[types[k]], text: sql.slice(start, ends[k]) };
    start = ends[k];
  }
  return tokens;
}

module.exports = {
  HEADER, decode, isTrace, readTrace, sourceOf, quotedEnd, lex, tokenize, isSpace, TYPE_NAMES,
  SPACE, COMMENT, STRING, OPEN, NAME, BACKTICK_NAME, NUMBER, BINARY, PARAM, WORD, OP,
};
