// The window's own texts in the user's language: each answer of the host
// carries them (from the window's catalog); the static parts of the page
// name theirs in data-text attributes.
let texts = {};

export function setTexts(next) {
  if (next) texts = next;
}

// The text of `key`, "/p1"... replaced by `params`; `fallback` until the host has answered.
export function text(key, fallback = key, ...params) {
  const found = typeof texts[key] === 'string' ? texts[key] : fallback;
  return params.reduce((out, param, at) => out.replaceAll(`/p${at + 1}`, String(param)), found);
}

// Puts the texts into the elements that name them: data-text (their text),
// data-text-label (aria-label) and data-text-title (the page's title).
export function applyStaticTexts(root = document) {
  for (const node of root.querySelectorAll('[data-text]')) node.textContent = text(node.dataset.text, node.textContent);
  for (const node of root.querySelectorAll('[data-text-label]'))
    node.setAttribute('aria-label', text(node.dataset.textLabel, node.getAttribute('aria-label') || ''));
  document.title = text('Window.Title', document.title);
}
