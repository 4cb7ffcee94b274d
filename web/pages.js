// The page container: each page with its title and expand toggle; its item
// groups as frames; items with their labels aligned to the width the items
// computed, and a control per field of their forms (drawn in controls.js).
import { fieldControl, isLabelField } from './controls.js';
import { lockIndicator } from './lock.js';
import { indexOlderPages, olderPageArea, olderPageOf } from './olderpage.js';
import { chainOf, element, reconcile, signature } from './patch.js';
import { text as windowText } from './texts.js';
import { WINDOW_TEXTS } from './windowTexts.js';

const modelClass = (component) => component.model?.class || '';
const titleOf = (component) => component.model?.title || component.model?.display || component.name;
const isPage = (component) => modelClass(component) === 'KELCAfrPreferencePage';
// What stands for a page whose file cannot be read: its name and the error.
const isBrokenPage = (component) => typeof component.properties?.PageLoadError === 'string';

// The page views by name: pages show their expand state there. A tree node
// may share its name with a page ("Display"), so only views made from the
// page template count.
function viewIndex(view, index = new Map()) {
  if (!view) return index;
  const isPageView = String(view.properties?.ViewTemplate || '').startsWith('KELCAfrPreferencePage/');
  if (isPageView && !index.has(view.name)) index.set(view.name, view);
  for (const child of view.children || []) viewIndex(child, index);
  return index;
}

function pagesOf(component, chain, found = []) {
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    if (!child.visible) continue;
    if (isPage(child) || isBrokenPage(child)) found.push({ page: child, chain: childChain });
    else pagesOf(child, childChain, found);
  }
  return found;
}

function isExpanded(page, views) {
  const view = views.get(page.model.name) || views.get(page.name);
  const flag = view?.properties?.Expanded;
  return flag === '1' || flag === 'true';
}

const pixels = (dimension) => Number.parseFloat(String(dimension || '').split(' ')[0]) || 0;

// The form items of an item's control: its own control instance, beside the window.
function formItemsBelow(component, instance, chain = '', found = []) {
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    if (child.fields) found.push({ form: child, instance, chain: childChain });
    else formItemsBelow(child, instance, childChain, found);
  }
  return found;
}

// The page gives every item of it the same label width, on the label field.
const labelWidthOf = (fields) => Math.max(0, ...fields.map((field) => pixels(field.labelDimension)));

// The label width its container gave its items, read from the items that
// have a label field: an item without one (a push button alone) still lines
// its label up with theirs.
function sharedLabelWidth(component, chain, controls) {
  const widths = component.children.filter((child) => modelClass(child) === 'KELAfrPrefItem').map((child) => {
    const control = controls[chainOf(chain, child.name)];
    const forms = control ? formItemsBelow(control.component, control.instance) : [];
    return labelWidthOf(forms.flatMap(({ form }) => form.fields));
  });
  return Math.max(0, ...widths);
}

function contentEntries(component, chain, actions, controls) {
  const entries = [];
  const shared = sharedLabelWidth(component, chain, controls);
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    const kind = modelClass(child);
    // An item the search (or its page) hides has its own visibility.
    if (!child.visible || child.model?.visibility === false || child.model?.itemVisibility === 0) continue;
    if (kind === 'KELAfrPrefItem') entries.push(itemEntry(child, childChain, actions, controls, shared));
    else if (kind === 'KELAfrPrefItemGroup') entries.push(groupEntry(child, childChain, actions, controls));
    else if (kind === 'KELAfrMorePreferences') entries.push(sectionEntry(child, childChain, actions, controls));
    else entries.push(...contentEntries(child, childChain, actions, controls));
  }
  return entries;
}

// A group is a frame, with a border or without, laying its content out in a
// column or a row; a group lock shows its indicator beside the title.
function groupEntry(group, chain, actions, controls) {
  const model = group.model || {};
  const lock = model.lock && model.lock.visibility !== false ? model.lock : null;
  return {
    key: chain, kind: 'group', sig: signature(group),
    create: () => {
      const frame = element('fieldset', 'group');
      frame.append(element('legend'), element('div', 'group-content'));
      return frame;
    },
    update: (frame) => {
      frame.dataset.layout = /Horizontal/.test(model.representationType || '') ? 'row' : 'column';
      frame.dataset.border = String(model.border !== 0);
      frame.setAttribute('aria-label', titleOf(group));
      const legend = frame.querySelector('legend');
      legend.replaceChildren(document.createTextNode(titleOf(group)));
      legend.hidden = !titleOf(group) && !lock;
      if (lock) {
        const toggle = (value) => marking(actions.event({ component: chain, widget: 'LockButton', event: 'SetCheckState', value }), chain, actions);
        legend.append(lockIndicator(lock, toggle));
      }
      frame.dataset.locked = String(model.lock?.editable === 0);
    },
    host: (frame) => frame.querySelector('.group-content'),
    kids: contentEntries(group, chain, actions, controls),
  };
}

// A more-options section: its check button (labelled "More Options" or "Less
// Options" by the catalogs) folds and unfolds what it holds.
function sectionEntry(section, chain, actions, controls) {
  const model = section.model || {};
  const open = model.expanded === 1;
  return {
    key: chain, kind: 'section', sig: signature(section),
    create: () => {
      const frame = element('div', 'more-options');
      const button = element('button', 'more-button', { type: 'button' });
      button.addEventListener('click', () => actions.event({ component: frame.dataset.key, widget: 'MoreButton', event: 'Click' }));
      frame.append(button, element('div', 'more-content'));
      return frame;
    },
    update: (frame) => {
      const button = frame.querySelector('.more-button');
      button.textContent = model.moreLabel || (open ? windowText('MoreOptions.CheckState.Title', 'Fewer Options') : windowText('MoreOptions.UncheckState.Title', 'More Options'));
      button.title = model.moreTooltip || '';
      button.setAttribute('aria-expanded', String(open));
      frame.querySelector('.more-content').hidden = !open;
    },
    host: (frame) => frame.querySelector('.more-content'),
    kids: contentEntries(section, chain, actions, controls),
  };
}

// The items (and groups) whose value or lock the user changed since the
// last Apply: each item is marked, and Apply is enabled while one is left.
const modified = new Set();
export const forgetChanges = () => modified.clear();
export const hasChanges = () => modified.size > 0;

// A change the window took marks its item (or group) once.
function marking(sent, chain, actions) {
  sent.then((answer) => {
    if (answer && answer.status >= 0 && !modified.has(chain)) {
      modified.add(chain);
      actions.redraw();
    }
  });
  return sent;
}

// A field's control reports to the form item that holds the field; a change
// the window takes marks the item until it is applied.
function controlOf(field, form, actions, itemChain) {
  // An older option page's widgets report to the item, whose view holds them.
  const older = olderPageOf(field);
  if (older) return olderPageArea(older, (widget, event, value) => actions.event({ component: itemChain, widget, event, value }));
  const event = (extra) => {
    const sent = actions.event({ window: form.instance, component: form.chain, ...extra });
    return extra.event === 'ValueChanged' ? marking(sent, itemChain, actions) : sent;
  };
  const send = (value) => event({ event: 'ValueChanged', items: [field.name], value });
  return fieldControl(field, send, { event, form: form.form, actions });
}

// The parts of an item's control template: its lock ("L") and its control
// form ("ControlFrom"), which its lock disables for a locked setting.
function templatePart(control, name) {
  return control?.component.children.find((child) => child.name === name) || null;
}

const isLockShown = (lock) => lock?.model?.class === 'KELAfrLock' && lock.visible && lock.model.visibility !== false;

function itemLock(control, actions, itemChain) {
  const lock = templatePart(control, 'L');
  if (!isLockShown(lock)) return null;
  const event = { window: control.instance, component: 'L', widget: 'LockButton', event: 'SetCheckState' };
  const toggle = (value) => marking(actions.event({ ...event, value }), itemChain, actions);
  return lockIndicator(lock.model, toggle);
}

function itemEntry(item, chain, actions, controls, sharedWidth) {
  const control = controls[chain];
  const forms = control ? formItemsBelow(control.component, control.instance) : [];
  const fields = forms.flatMap((form) => form.form.fields.filter((field) => !isLabelField(field)).map((field) => ({ field, form })));
  const labelWidth = labelWidthOf(forms.flatMap(({ form }) => form.fields)) || sharedWidth;
  const lockState = templatePart(control, 'L')?.model || null;
  const locked = templatePart(control, 'ControlFrom')?.properties?.EnableFlag === '0';
  const olderPages = fields.map(({ field }) => olderPageOf(field));
  return {
    key: chain, kind: 'item', sig: signature(item, { fields, labelWidth, lockState, locked, changed: modified.has(chain), olderPages }),
    create: () => element('div', 'item', { role: 'group' }),
    update: (row) => {
      const text = element('label', 'label');
      text.textContent = titleOf(item);
      row.dataset.modified = String(modified.has(chain));
      if (modified.has(chain)) {
        const note = windowText('Window.Modified', WINDOW_TEXTS.modifiedMark);
        const mark = element('span', 'modified-mark', { role: 'img', 'aria-label': note, title: note });
        mark.textContent = '●';
        text.prepend(mark);
      }
      // The label column's width, wider only where a title needs more.
      if (labelWidth) text.style.minWidth = `${labelWidth}px`;
      row.setAttribute('aria-label', titleOf(item));
      row.dataset.disabled = String(item.model?.enableFlag === false || locked);
      const lock = itemLock(control, actions, chain);
      // The fields wrap within their column, beside the label, when the row is narrow.
      const column = element('div', 'fields');
      column.append(...fields.map(({ field, form }) => controlOf(field, form, actions, chain)), ...(lock ? [lock] : []));
      row.replaceChildren(text, column);
      // A change the field or the item's script refused keeps the last valid
      // value; the reason stands beside it.
      const refusals = [...fields.map(({ field }) => field.refusal), item.model?.refusal].filter(Boolean);
      if (refusals.length) {
        const reason = element('span', 'refusal', { role: 'alert', id: `refusal-${chain}` });
        reason.textContent = refusals.join(' ');
        column.append(reason);
        for (const input of column.querySelectorAll('input, select, textarea')) {
          input.setAttribute('aria-invalid', 'true');
          input.setAttribute('aria-describedby', reason.id);
        }
      }
      // A setting locked for this user shows its value and takes no change.
      if (locked) for (const input of row.querySelectorAll('input, select, textarea, button:not(.lock)')) input.disabled = true;
      const first = row.querySelector('input, select, textarea, button');
      if (first) { first.id = `field-${chain}`; text.htmlFor = first.id; }
    },
  };
}

// The page's error, naming the file, line and column, in place of its content.
function brokenPageEntry(page, chain) {
  return {
    key: chain, kind: 'broken-page', sig: signature(page),
    create: () => {
      const frame = element('section', 'page page-broken', { 'data-expanded': 'true' });
      const header = element('div', 'page-header');
      header.append(element('span', 'page-title'));
      frame.append(header, element('p', 'page-error', { role: 'alert' }));
      return frame;
    },
    update: (frame) => {
      const title = page.properties.Title || page.name;
      frame.setAttribute('aria-label', title);
      frame.querySelector('.page-title').textContent = title;
      frame.querySelector('.page-error').textContent = page.properties.PageLoadError;
    },
  };
}

export function renderPages(windowComponent, view, controls, host, actions) {
  const views = viewIndex(view);
  indexOlderPages(view);
  const pages = pagesOf(windowComponent, '');
  reconcile(host, pages.map(({ page, chain }) => {
    if (isBrokenPage(page)) return brokenPageEntry(page, chain);
    const open = isExpanded(page, views);
    return {
      key: chain, kind: 'page', sig: signature(page, { open }),
      create: () => {
        const frame = element('section', 'page');
        const header = element('button', 'page-header', { type: 'button' });
        header.append(element('span', 'twisty', { 'aria-hidden': 'true' }), element('span', 'page-title'));
        header.addEventListener('click', () => actions.expand(frame.dataset.key, frame.dataset.expanded !== 'true'));
        frame.append(header, element('div', 'page-content'));
        return frame;
      },
      update: (frame) => {
        frame.dataset.expanded = String(open);
        frame.setAttribute('aria-label', titleOf(page));
        const header = frame.querySelector('.page-header');
        header.setAttribute('aria-expanded', String(open));
        header.querySelector('.twisty').textContent = open ? '▾' : '▸';
        header.querySelector('.page-title').textContent = titleOf(page);
      },
      host: (frame) => frame.querySelector('.page-content'),
      kids: contentEntries(page, chain, actions, controls || {}),
    };
  }));
  host.querySelector(':scope > .page-empty')?.remove();
  if (!pages.length) host.prepend(Object.assign(element('div', 'page-empty'), { textContent: windowText('Window.NoPage', 'No page is shown for this node.') }));
}
