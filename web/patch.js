// Keyed patching of the DOM: each entry names its node by a key (the
// component's chain) and a signature of its own data. A node is made once,
// updated only when its signature changes, and its children are patched the
// same way, so that an event's answer touches only what changed.
export function reconcile(host, entries) {
  const existing = new Map();
  for (const node of host.children) if (node.dataset.key !== undefined) existing.set(node.dataset.key, node);
  entries.forEach((entry, index) => {
    let node = existing.get(entry.key);
    if (node && node.dataset.kind !== entry.kind) node = undefined;
    if (node) {
      existing.delete(entry.key);
    } else {
      node = entry.create();
      node.dataset.key = entry.key;
      node.dataset.kind = entry.kind;
    }
    if (node.dataset.sig !== entry.sig) {
      entry.update(node);
      node.dataset.sig = entry.sig;
    }
    if (entry.kids) reconcile(entry.host(node), entry.kids);
    if (host.children[index] !== node) host.insertBefore(node, host.children[index] || null);
  });
  for (const node of existing.values()) node.remove();
}

export function element(tag, className, attributes = {}) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  return node;
}

// The component's own data, without its children: what its node shows.
export function signature(component, extra = {}) {
  const { children, ...own } = component;
  return JSON.stringify([own, extra]);
}

export const chainOf = (parent, name) => (parent ? `${parent}/${name}` : name);
