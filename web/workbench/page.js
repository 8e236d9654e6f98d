// Small helpers for the page's elements: texts from files always go in as text.

const $ = (id) => document.getElementById(id);
const element = (tag, attributes = {}, text) => {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (v !== undefined && v !== null && v !== false) e.setAttribute(k, v === true ? '' : v);
  }
  if (text !== undefined) e.textContent = text;  // never markup: texts from files are text
  return e;
};

const download = (bytes, name, type) => {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = element('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
};

// Makes the children of live those of fresh by changing only the nodes
// that differ (node by node, into the children of elements that differ
// only inside): after an edit most of a figure or a table is as it was, and
// the browser then lays out and paints again only what changed.
const patchChildren = (live, fresh) => {
  const now = live.childNodes;
  const next = [...fresh.childNodes];
  if (now.length !== next.length) {
    live.replaceChildren(...next);
    return;
  }
  for (let k = 0; k < next.length; ++k) {
    const a = now[k];
    const b = next[k];
    if (a.isEqualNode(b)) continue;
    if (a.nodeType === Node.ELEMENT_NODE && a.nodeName === b.nodeName && a.childNodes.length && sameAttributes(a, b)) {
      patchChildren(a, b);
    } else {
      a.replaceWith(b);
    }
  }
};
// A tab chosen or not, and whether it can be chosen; what is already so is
// left alone (the tab stops follow every change of these, main.js).
const setTab = (tab, selected, disabled = tab.disabled) => {
  if (tab.getAttribute('aria-selected') !== String(selected)) tab.setAttribute('aria-selected', String(selected));
  if (tab.disabled !== disabled) tab.disabled = disabled;
};

// Whether two elements have the same attributes, those named in keep
// aside (the zoomed view box of the figure on show).
const sameAttributes = (a, b, keep = new Set()) => {
  const names = (e) => e.getAttributeNames().filter((n) => !keep.has(n));
  const own = names(a);
  return own.length === names(b).length && own.every((n) => a.getAttribute(n) === b.getAttribute(n));
};

// Long tables go on the page in blocks of rows, each block a table of its
// own: a block out of sight is neither laid out nor painted
// (content-visibility), so that an edit of a large frame costs what is on
// screen, not the hundreds of rows of its tables. The first block holds
// the caption and the heads.
const RowsPerBlock = 20;
const rowBlocks = (rowCount) => {
  const blocks = [];
  for (let first = 0; first < Math.max(rowCount, 1); first += RowsPerBlock) {
    const block = element('div', { class: 'row-block' });
    // Its height while out of sight, until it has been laid out once.
    block.style.setProperty('--rows', Math.min(RowsPerBlock, rowCount - first) + (first ? 0 : 2));
    blocks.push(block);
  }
  return blocks;
};
// Puts rows into container in blocks (rowBlocks): the first block's in
// table, after its heads; each further block's in a copy of table whose
// heads are there unseen, so that its columns are as wide as the first's.
const appendRowBlocks = (container, table, rows) => {
  const empty = table.cloneNode(true);
  rowBlocks(rows.length).forEach((block, b) => {
    const t = b ? empty.cloneNode(true) : table;
    if (b) {
      for (const tr of t.rows) {
        tr.classList.add('column-widths');
        tr.setAttribute('aria-hidden', 'true');
      }
    }
    t.append(...rows.slice(b * RowsPerBlock, (b + 1) * RowsPerBlock));
    block.append(t);
    container.append(block);
  });
};
// The width of a text in characters of the monospaced type of the result
// tables (a CJK character or kana is two).
const textColumns = (text) => {
  let n = 0;
  for (const c of text) n += c.codePointAt(0) >= 0x2e80 ? 2 : 1;
  return n;
};

// A table of results in container: its caption, a row of heads and rows of
// cells, in blocks whose columns line up by fixed widths (of the widest
// text of each column). When the table on show has the same caption, heads
// and number of rows (the next run of an edited model), only the texts
// that changed are written.
const showResultTable = (container, caption, head, rows, className = 'result-table') => {
  const texts = rows.map((row) => row.map(String));
  const widths = head.map((h, c) => Math.max(textColumns(h), ...texts.map((row) => textColumns(row[c] ?? ''))));
  const shape = JSON.stringify([className, caption, head, texts.map((row) => row.length)]);
  const live = container.firstElementChild;
  if (!(live?.classList.contains('result-blocks') && live.dataset.shape === shape && container.childElementCount === 1)) {
    const blocks = element('div', { class: 'result-blocks', 'data-shape': shape });
    rowBlocks(rows.length).forEach((block, b) => {
      const table = element('table', { class: `${className} blocked` });
      const columns = element('colgroup');
      for (const _ of head) columns.append(element('col'));
      table.append(columns);
      if (b === 0) {
        table.append(element('caption', {}, caption));
        const tr = element('tr');
        for (const h of head) tr.append(element('th', {}, h));
        table.append(tr);
      }
      for (const row of texts.slice(b * RowsPerBlock, (b + 1) * RowsPerBlock)) {
        const tr = element('tr');
        for (const cell of row) {
          const td = element('td');
          td.append(cell);  // a text node, even for an empty cell
          tr.append(td);
        }
        table.append(tr);
      }
      block.append(table);
      blocks.append(block);
    });
    container.replaceChildren(blocks);
  } else {
    // A cell's text node is changed, not replaced: the browser then lays
    // out that text alone.
    const cells = live.getElementsByTagName('td');
    let k = 0;
    for (const row of texts) {
      for (const cell of row) {
        const text = cells[k++].firstChild;
        if (text.data !== cell) text.data = cell;
      }
    }
  }
  const blocks = container.firstElementChild;
  if (blocks.dataset.widths === String(widths)) return;
  blocks.dataset.widths = String(widths);
  // (24 px: a cell's padding.)
  const tableWidth = `calc(${widths.reduce((sum, w) => sum + w, 0)}ch + ${head.length * 24}px)`;
  for (const block of blocks.children) {
    const table = block.firstElementChild;
    // The block as wide as its table: what it holds does not show beyond it.
    table.style.width = block.style.width = tableWidth;
    [...table.firstElementChild.children].forEach((col, c) => { col.style.width = `calc(${widths[c]}ch + 24px)`; });
  }
};
