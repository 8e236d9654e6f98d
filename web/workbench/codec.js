// The fixed-column codec: input.dat's bytes (Shift_JIS titles, CR LF
// lines) to text and back, the columns of each record, and where each
// record lies in the file.

const shiftJis = new TextDecoder('shift_jis');
let sjisTable = null;  // character -> its Shift_JIS bytes, built on first need
const sjisBytes = (ch) => {
  if (!sjisTable) {
    sjisTable = new Map();
    const pair = new Uint8Array(2);
    for (let b = 0xa1; b <= 0xdf; ++b) sjisTable.set(shiftJis.decode(Uint8Array.of(b)), [b]);
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
      if (lead >= 0xa0 && lead <= 0xdf) continue;
      pair[0] = lead;
      for (let trail = 0x40; trail <= 0xfc; ++trail) {
        if (trail === 0x7f) continue;
        pair[1] = trail;
        const c = shiftJis.decode(pair);
        if (c.length === 1 && c !== '\ufffd' && !sjisTable.has(c)) sjisTable.set(c, [lead, trail]);
      }
    }
  }
  return sjisTable.get(ch);
};
// The bytes a line had in the file it came from, so that a line that was
// not changed is saved as it was read.
let originalLines = new Map();
const encodeLine = (text) => {
  const kept = originalLines.get(text);
  if (kept) return kept;
  const out = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) out.push(code);
    else out.push(...(sjisBytes(ch) ?? [0x3f]));
  }
  return out;
};
const canEncode = (text) => [...text].every((ch) => ch.codePointAt(0) < 0x80 || sjisBytes(ch));
const byteLength = (text) => encodeLine(text).length;
// Lines of any length: their bytes are copied, never spread into a call.
const encodeText = (text) => {
  const lines = text.split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  const encoded = lines.map(encodeLine);
  const out = new Uint8Array(encoded.reduce((size, bytes) => size + bytes.length + 2, 0));
  let at = 0;
  for (const bytes of encoded) {
    out.set(bytes, at);
    at += bytes.length;
    out[at++] = 13;
    out[at++] = 10;
  }
  return out;
};
const decodeFile = (bytes) => {
  const map = new Map();
  const lines = [];
  let start = 0;
  for (let k = 0; k <= bytes.length; ++k) {
    if (k === bytes.length || bytes[k] === 10) {
      if (k === bytes.length && start === k) break;
      let end = k;
      if (end > start && bytes[end - 1] === 13) --end;
      const raw = bytes.subarray(start, end);
      const text = shiftJis.decode(raw);
      if (!map.has(text)) map.set(text, Array.from(raw));
      lines.push(text);
      start = k + 1;
    }
  }
  originalLines = map;
  return lines.join('\n') + '\n';
};

// The fixed columns of each record: [key, first column (0-based), width, kind].
const Fields = {
  count: [['n', 0, 10, 'I']],
  node: [['x', 0, 10, 'F'], ['y', 10, 10, 'F'], ['fu', 24, 2, 'I'], ['fv', 26, 2, 'I'], ['fr', 28, 2, 'I']],
  member: [['i', 0, 5, 'I'], ['j', 5, 5, 'I'], ['a', 10, 10, 'D'], ['ii', 20, 10, 'D'], ['e', 30, 10, 'D']],
  nodalLoad: [['node', 0, 5, 'I'], ['dir', 5, 5, 'I'], ['value', 10, 10, 'D']],
  memberLoad: [['member', 0, 5, 'I'], ['w', 5, 15, 'D']],
};
const fieldText = (line, [, from, width]) => line.slice(from, from + width).trim();
const fieldInteger = (line, field) => {
  const t = fieldText(line, field).replace(/ /g, '');
  if (t === '') return 0;
  return /^[+-]?\d+$/.test(t) ? Number(t) : NaN;
};
const setField = (line, [, from, width], text) => {
  const padded = line.padEnd(from + width, ' ');
  return padded.slice(0, from) + text.padStart(width, ' ') + padded.slice(from + width);
};
const parseTitle = (line) => {
  const t = line.trim();
  if (t.startsWith("'") || t.startsWith('"')) {
    const q = t[0];
    let out = '';
    for (let k = 1; k < t.length; ++k) {
      if (t[k] === q) {
        if (t[k + 1] === q) { out += q; ++k; } else break;
      } else out += t[k];
    }
    return out;
  }
  return t.split(/[ ,]/)[0] ?? '';
};
const titleLine = (title) => `'${title.replace(/'/g, "''")}'`;

// Where each record of the model lies, following the order in which
// planeframe reads them; stops at the first line that cannot be placed.
const layoutOf = (lines) => {
  const L = { nodes: [], members: [], nodalLoads: [], memberLoads: [], complete: false, stop: -1 };
  let k = 0;
  const at = () => (k < lines.length ? lines[k] : undefined);
  const stopHere = () => { L.stop = k; return L; };
  if (at() === undefined) return stopHere();
  const nodeCount = fieldInteger(at(), Fields.count[0]);
  if (!(nodeCount >= 0 && nodeCount <= 100)) return stopHere();
  L.nodeCountLine = k++;
  for (let n = 0; n < nodeCount; ++n, ++k) { if (at() === undefined) return stopHere(); L.nodes.push(k); }
  if (at() === undefined) return stopHere();
  const memberCount = fieldInteger(at(), Fields.count[0]);
  if (!(memberCount >= 0 && memberCount <= 100)) return stopHere();
  L.memberCountLine = k++;
  for (let m = 0; m < memberCount; ++m, ++k) { if (at() === undefined) return stopHere(); L.members.push(k); }
  if (at() === undefined) return stopHere();
  L.nodalTitleLine = k++;
  for (;;) {
    if (at() === undefined) return stopHere();
    const d = fieldInteger(at(), Fields.nodalLoad[1]);
    if (Number.isNaN(d) || Number.isNaN(fieldInteger(at(), Fields.nodalLoad[0]))) return stopHere();
    if (d === 0) { L.nodalEndLine = k++; break; }
    L.nodalLoads.push(k++);
  }
  if (at() === undefined) return stopHere();
  L.memberTitleLine = k++;
  for (;;) {
    if (at() === undefined) return stopHere();
    const m = fieldInteger(at(), Fields.memberLoad[0]);
    if (Number.isNaN(m)) return stopHere();
    if (m === 0) { L.memberEndLine = k++; break; }
    L.memberLoads.push(k++);
  }
  L.complete = true;
  return L;
};

// Numbers typed with a Japanese input method come as full-width digits,
// signs, points, letters of an exponent, commas and blanks; a field reads
// only their ASCII forms, which they become as they are typed (one
// character each, so that columns stay where they were).
const asciiForm = (text) => text.replace(/[\uff10-\uff19\uff0b\uff0c\uff0d\uff0e\uff24\uff25\uff44\uff45\u2212\u3000]/g, (c) => {
  if (c === '\u2212') return '-';
  if (c === '\u3000') return ' ';
  return String.fromCharCode(c.charCodeAt(0) - 0xfee0);
});
// The text with its records' lines in their ASCII form; titles keep what
// they hold.
const recordsInAscii = (text) => {
  const lines = text.split('\n');
  const layout = layoutOf(lines.map(asciiForm));
  const titles = new Set([layout.nodalTitleLine, layout.memberTitleLine]);
  return lines.map((line, k) => (titles.has(k) || /^\s*['"]/.test(line) ? line : asciiForm(line))).join('\n');
};

// A real field's value as planeframe reads its text (blanks ignored, D an
// exponent as E, and without a point the last three digits decimals); NaN
// for a text it would refuse.
const realValue = (text) => {
  const m = /^([+-]?)(\d*)(\.?)(\d*)([EeDd][+-]?\d+)?$/.exec(text.replace(/ /g, ''));
  if (!m) return NaN;
  const exponent = (m[5] ?? '').replace(/[Dd]/, 'E');
  if (m[3]) return Number(`${m[1]}${m[2] || '0'}.${m[4]}${exponent}`);
  const digits = m[2].padStart(4, '0');
  return Number(`${m[1]}${digits.slice(0, -3)}.${digits.slice(-3)}${exponent}`);
};
// A value as a real field of this width writes it: the most significant
// digits that fit, always with a point (so that none of them is read as a
// decimal); null when none fits.
const realText = (value, width) => {
  for (let digits = 15; digits >= 1; --digits) {
    let text = String(Number(value.toPrecision(digits))).toUpperCase();
    const [mantissa, exponent] = text.split('E');
    text = (mantissa.includes('.') ? mantissa : `${mantissa}.`) + (exponent ? `E${exponent}` : '');
    if (text.length <= width) return text;
  }
  return null;
};

// What a field can hold: the text to put in it, or the reason it cannot.
const checkField = ([, , width, kind], raw) => {
  let t = raw.trim();
  if (t === '') return { text: '' };
  if (kind === 'I') {
    if (!/^[+-]?\d+$/.test(t)) return { reason: word('notInteger') };
    if (Math.abs(Number(t)) > 2147483647) return { reason: word('tooLarge') };
  } else {
    const m = /^([+-]?)(\d*)(\.?)(\d*)([EeDd][+-]?\d+)?$/.exec(t);
    if (!m || (m[2] === '' && m[4] === '')) return { reason: word('notReal') };
    // Without a point the field's last digits would be read as decimals.
    if (m[3] === '') t = `${m[1]}${m[2]}.${m[4]}${m[5] ?? ''}`;
  }
  if (t.length > width) return { reason: word('tooLong', width) };
  return { text: t };
};
