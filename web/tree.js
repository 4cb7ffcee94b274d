// The two trees as tabs: ARIA tree roles, selection by click or Enter, and
// keyboard navigation with the arrow keys, Home and End.
import { chainOf, element, reconcile, signature } from './patch.js';

const expanded = new Set();
const chosen = new Map(); // tree chain -> node name the user picked last
let activeTab = null;

const label = (component) => component.model?.display || component.model?.title || component.name;
const isTree = (component) => component.implementation === 'KELCAfrTree';

function nodeEntries(nodes, treeChain, selection, parentChain, fire) {
  return nodes.filter((node) => isTree(node) && node.visible && node.model?.visibility !== false).map((node) => {
    const chain = chainOf(parentChain, node.name);
    const children = node.children.filter(isTree);
    const open = expanded.has(chain);
    const selected = selection.includes(node.name);
    return {
      key: chain, kind: 'treeitem', sig: signature(node, { open, selected, leaf: !children.length }),
      create: () => {
        const item = element('li', '', { role: 'treeitem', tabindex: '-1' });
        const row = element('div', 'row');
        row.append(element('span', 'twisty', { 'aria-hidden': 'true' }), element('span', 'text'));
        item.append(row, element('ul', '', { role: 'group' }));
        row.addEventListener('click', (event) => {
          if (event.target.classList.contains('twisty')) toggle(item);
          else fire(treeChain, item.dataset.name, item);
        });
        return item;
      },
      update: (item) => {
        item.dataset.name = node.name;
        item.querySelector('.text').textContent = label(node);
        item.querySelector('.twisty').textContent = children.length ? (open ? '▾' : '▸') : '';
        if (children.length) item.setAttribute('aria-expanded', String(open));
        else item.removeAttribute('aria-expanded');
        item.setAttribute('aria-selected', String(selected));
        if (node.model?.tooltip) item.title = node.model.tooltip;
      },
      host: (item) => item.querySelector(':scope > ul'),
      kids: nodeEntries(children, treeChain, selection, chain, fire),
    };
  });
}

function toggle(item, open = item.getAttribute('aria-expanded') !== 'true') {
  if (!item.hasAttribute('aria-expanded')) return;
  if (open) expanded.add(item.dataset.key);
  else expanded.delete(item.dataset.key);
  item.setAttribute('aria-expanded', String(open));
  item.querySelector('.twisty').textContent = open ? '▾' : '▸';
}

function shownItems(tree) {
  return [...tree.querySelectorAll('[role=treeitem]')].filter((item) => item.offsetParent !== null);
}

function focusItem(tree, item) {
  if (!item) return;
  for (const other of tree.querySelectorAll('[role=treeitem][tabindex="0"]')) other.tabIndex = -1;
  item.tabIndex = 0;
  item.focus();
}

function onKey(event, tree, fire) {
  const item = event.target.closest('[role=treeitem]');
  if (!item) return;
  const items = shownItems(tree);
  const at = items.indexOf(item);
  const parent = item.parentElement.closest('[role=treeitem]');
  // As in a desktop tree, moving to a node selects it and shows its pages.
  const moveTo = (target) => target && fire(tree.dataset.chain, target.dataset.name, target);
  const moves = {
    ArrowDown: () => moveTo(items[at + 1]),
    ArrowUp: () => moveTo(items[at - 1]),
    Home: () => moveTo(items[0]),
    End: () => moveTo(items[items.length - 1]),
    ArrowRight: () => (item.getAttribute('aria-expanded') === 'false' ? toggle(item, true) : moveTo(items[at + 1]?.parentElement.closest('[role=treeitem]') === item ? items[at + 1] : null)),
    ArrowLeft: () => (item.getAttribute('aria-expanded') === 'true' ? toggle(item, false) : moveTo(parent)),
    Enter: () => fire(tree.dataset.chain, item.dataset.name, item),
    ' ': () => fire(tree.dataset.chain, item.dataset.name, item),
  };
  if (!moves[event.key]) return;
  event.preventDefault();
  moves[event.key]();
}

// The tab pages below the trees' form, each holding one tree root.
function tabPagesOf(component, chain, found = []) {
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    if (child.children.some(isTree) && !isTree(child)) found.push({ page: child, chain: childChain });
    else tabPagesOf(child, childChain, found);
  }
  return found;
}

export function renderTrees(windowComponent, tabsHost, treesHost, actions) {
  const tabPages = tabPagesOf(windowComponent, '');
  if (!tabPages.some((tab) => tab.chain === activeTab)) activeTab = tabPages[0]?.chain ?? null;
  const fire = (treeChain, name, item) => {
    chosen.set(treeChain, name);
    focusItem(item.closest('[role=tree]'), item);
    actions.event({ component: treeChain, event: 'SelectionChanged', items: [name] });
  };
  reconcile(tabsHost, tabPages.map(({ page, chain }) => ({
    key: chain, kind: 'tab', sig: signature(page, { active: chain === activeTab }),
    create: () => {
      const tab = element('div', '', { role: 'tab', tabindex: '0' });
      const pick = () => {
        if (tab.dataset.key === activeTab) return;
        activeTab = tab.dataset.key;
        actions.redraw();
        actions.event({ component: tab.dataset.key, event: 'TabPageSelected', items: [tab.dataset.name] });
      };
      tab.addEventListener('click', pick);
      tab.addEventListener('keydown', (event) => (event.key === 'Enter' || event.key === ' ') && pick());
      return tab;
    },
    update: (tab) => {
      tab.dataset.name = page.name;
      tab.textContent = label(page);
      tab.setAttribute('aria-selected', String(chain === activeTab));
    },
  })));
  reconcile(treesHost, tabPages.flatMap(({ page, chain }) => page.children.filter(isTree).map((root) => {
    const rootChain = chainOf(chain, root.name);
    const selection = root.selection?.length ? root.selection : chosen.has(rootChain) ? [chosen.get(rootChain)] : [];
    if (!expanded.has(`init:${rootChain}`)) {
      expanded.add(`init:${rootChain}`);
      for (const node of root.children) if (isTree(node)) expanded.add(chainOf(rootChain, node.name));
    }
    return {
      key: rootChain, kind: 'tree', sig: JSON.stringify({ hidden: chain !== activeTab, label: label(root) }),
      create: () => {
        const tree = element('ul', '', { role: 'tree' });
        tree.addEventListener('keydown', (event) => onKey(event, tree, fire));
        return tree;
      },
      update: (tree) => {
        tree.dataset.chain = rootChain;
        tree.hidden = chain !== activeTab;
        tree.setAttribute('aria-label', label(root));
      },
      host: (tree) => tree,
      kids: nodeEntries(root.children, rootChain, selection, rootChain, fire),
    };
  })));
  // A tree is one Tab stop: its selected node, else its first.
  for (const tree of treesHost.querySelectorAll('[role=tree]')) {
    const stop = tree.querySelector('[role=treeitem][aria-selected=true]') || tree.querySelector('[role=treeitem]');
    for (const item of tree.querySelectorAll('[role=treeitem][tabindex="0"]')) if (item !== stop) item.tabIndex = -1;
    if (stop) stop.tabIndex = 0;
  }
}
