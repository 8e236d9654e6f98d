// Small helpers for the page's elements: texts from files always go in as text.

const $ = (id) => document.getElementById(id);
const escapeHtml = (text) => text.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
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
// Whether two elements have the same attributes, those named in keep
// aside (the zoomed view box of the figure on show).
const sameAttributes = (a, b, keep = new Set()) => {
  const names = (e) => e.getAttributeNames().filter((n) => !keep.has(n));
  const own = names(a);
  return own.length === names(b).length && own.every((n) => a.getAttribute(n) === b.getAttribute(n));
};
// The same with markup for the children.
const patchMarkup = (live, html) => {
  const fresh = document.createElement('template');
  fresh.innerHTML = html;
  patchChildren(live, fresh.content);
};
