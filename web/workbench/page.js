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
