// The page container: each page with its title and expand toggle; its item
// groups as frames; items with their labels aligned to the width the items
// computed, and their tweakers (spin box, slider, magnitude field).
import { chainOf, element, reconcile, signature } from './patch.js';

const modelClass = (component) => component.model?.class || '';
const titleOf = (component) => component.model?.title || component.model?.display || component.name;
const isPage = (component) => modelClass(component) === 'KELCAfrPreferencePage';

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
    if (isPage(child)) found.push({ page: child, chain: childChain });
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

function unitOf(field) {
  if (field.unit) return field.unit;
  const magnitude = /Magnitude=([^;\s]+)/.exec(field.representation || '');
  return magnitude ? magnitude[1] : '';
}

function fieldControl(field, form, actions) {
  const send = (value) => actions.event({ window: form.instance, component: form.chain, event: 'ValueChanged', items: [field.name], value });
  const wrap = element('span', 'tweaker');
  const slider = /Slider/.test(field.tweaker || '');
  const number = element('input', '', { type: 'number', 'aria-label': field.shortHelp || field.name, 'data-field': field.name });
  number.value = field.value;
  if (field.minimum !== '') number.min = field.minimum;
  if (field.maximum !== '') number.max = field.maximum;
  if (field.step) number.step = String(field.step);
  else if (/double|float/i.test(field.type) || isMagnitude(field)) number.step = 'any';
  number.disabled = field.nonEditable;
  number.addEventListener('change', () => send(number.value));
  number.addEventListener('keydown', (event) => event.key === 'Enter' && number.blur());
  if (slider) {
    const range = element('input', '', { type: 'range', 'aria-label': field.name });
    for (const key of ['min', 'max', 'step', 'value']) if (number[key] !== '') range[key] = number[key];
    range.addEventListener('input', () => { number.value = range.value; });
    range.addEventListener('change', () => send(range.value));
    wrap.append(range);
  }
  wrap.append(number);
  const unit = unitOf(field);
  if (unit) wrap.append(Object.assign(element('span', 'unit'), { textContent: unit }));
  if (field.longHelp || field.shortHelp) wrap.title = field.longHelp || field.shortHelp;
  return wrap;
}

// The form items of an item's control: its own control instance, beside the window.
function formItemsBelow(component, instance, chain = '', found = []) {
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    if (child.fields) found.push({ form: child, instance, chain: childChain });
    else formItemsBelow(child, instance, childChain, found);
  }
  return found;
}

// Fields that take a value: the label field of a control only names it. A
// magnitude field (a knowledge parameter) takes a number in its unit.
const isMagnitude = (field) => field.type === 'KELIKnwParm';
const isValueField = (field) => field.representation !== 'Label' && (/Tweaker/.test(field.tweaker || '') || isMagnitude(field));
// The page gives every item of it the same label width, on the label field.
const labelWidthOf = (fields) => Math.max(0, ...fields.map((field) => pixels(field.labelDimension)));

function contentEntries(component, chain, actions, controls) {
  const entries = [];
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    const kind = modelClass(child);
    if (!child.visible || child.model?.visibility === false) continue;
    if (kind === 'KELAfrPrefItem') entries.push(itemEntry(child, childChain, actions, controls));
    else if (kind === 'KELAfrPrefItemGroup' || kind === 'KELAfrMorePreferences') entries.push(groupEntry(child, childChain, actions, controls));
    else entries.push(...contentEntries(child, childChain, actions, controls));
  }
  return entries;
}

function groupEntry(group, chain, actions, controls) {
  return {
    key: chain, kind: 'group', sig: signature(group),
    create: () => {
      const frame = element('fieldset', 'group');
      frame.append(element('legend'), element('div', 'group-content'));
      return frame;
    },
    update: (frame) => { frame.querySelector('legend').textContent = titleOf(group); },
    host: (frame) => frame.querySelector('.group-content'),
    kids: contentEntries(group, chain, actions, controls),
  };
}

function itemEntry(item, chain, actions, controls) {
  const control = controls[chain];
  const forms = control ? formItemsBelow(control.component, control.instance) : [];
  const fields = forms.flatMap((form) => form.form.fields.filter(isValueField).map((field) => ({ field, form })));
  const labelWidth = labelWidthOf(forms.flatMap(({ form }) => form.fields));
  return {
    key: chain, kind: 'item', sig: signature(item, { fields, labelWidth }),
    create: () => element('div', 'item', { role: 'group' }),
    update: (row) => {
      const text = element('label', 'label');
      text.textContent = titleOf(item);
      if (labelWidth) text.style.width = `${labelWidth}px`;
      row.setAttribute('aria-label', titleOf(item));
      row.dataset.disabled = String(item.model?.enableFlag === false);
      row.replaceChildren(text, ...fields.map(({ field, form }) => fieldControl(field, form, actions)));
      const first = row.querySelector('input[type=number]');
      if (first) { first.id = `field-${chain}`; text.htmlFor = first.id; }
    },
  };
}

export function renderPages(windowComponent, view, controls, host, actions) {
  const views = viewIndex(view);
  const pages = pagesOf(windowComponent, '');
  reconcile(host, pages.map(({ page, chain }) => {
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
  if (!pages.length) host.prepend(Object.assign(element('div', 'page-empty'), { textContent: 'No page is shown for this node.' }));
}
