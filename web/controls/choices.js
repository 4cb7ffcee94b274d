// Choice fields: combos, radio groups, colours, the picture choosers (line
// types, thicknesses, symbols, cursors, arrows, centre marks), image combos
// and dates. Each sends what its form item takes for the field: a combo the
// chosen title, a radio option its flag, a colour "r g b a", a picture
// chooser or image combo the 0-based index of the picture, a date the
// seconds since 1970-01-01 00:00 UTC.
import { imageUrl } from '../api.js';
import { element } from '../patch.js';
import { fitted } from './fit.js';
import { STANDARD_COLOURS, WINDOW_TEXTS } from '../windowTexts.js';
import { text } from '../texts.js';

const SVG = 'http://www.w3.org/2000/svg';

const tweaker = (field) => field.tweaker || '';
const titleOf = (node, field) => node.closest('.item')?.getAttribute('aria-label') || field.shortHelp || field.name;

// A control is named after its item, whose row holds it once it is drawn.
function named(node, field, suffix = '') {
  const name = () => node.setAttribute('aria-label', suffix ? `${titleOf(node, field)}: ${suffix}` : titleOf(node, field));
  name();
  queueMicrotask(name);
  return node;
}

// The answer to a change draws the item again: the control the user changed
// with the focus in it takes the focus back, so that the keyboard goes on.
const FOCUS_KEPT_MS = 3000;
let refocus = { field: '', until: 0 };

const focusable = (node) => (node.matches('input, select, button') ? node : node.querySelector('input, select, button'));

function keepingFocus(make) {
  return (field, send, context) => {
    let node = null;
    const sendKeepingFocus = (value) => {
      if (node.contains(document.activeElement)) refocus = { field: field.name, until: Date.now() + FOCUS_KEPT_MS };
      send(value);
    };
    node = make(field, sendKeepingFocus, context);
    const target = focusable(node);
    // A change may be answered more than once (a radio's deselection follows
    // its selection): each drawing takes the focus back while none has it.
    if (target && refocus.field === field.name && Date.now() <= refocus.until) {
      queueMicrotask(() => {
        const lost = !document.activeElement || document.activeElement === document.body;
        if (lost && target.isConnected) target.focus();
      });
    }
    return node;
  };
}

// --- The pictures of the picture choosers ------------------------------------------

// Each picture is a list of SVG shapes [tag, attributes], drawn in the text
// colour of the list.
const INK = { stroke: 'currentColor', fill: 'none', 'stroke-width': 1.2 };
const line = (x1, y1, x2, y2, extra = {}) => ['line', { x1, y1, x2, y2, ...INK, ...extra }];
const path = (d, extra = {}) => ['path', { d, ...INK, ...extra }];
const FILLED = { fill: 'currentColor' };

// The first eight line types are the usual ones; the others combine dash and
// gap lengths so that every one of the 63 reads differently.
const DASHES = ['', '6 3', '1.5 2.5', '8 3 1.5 3', '10 3 1.5 3 1.5 3', '12 4', '3 3', '14 3 4 3'];
function dashOf(index) {
  if (index < DASHES.length) return DASHES[index];
  const dash = 2 + (index % 7) * 2;
  const gap = 2 + (Math.floor(index / 7) % 4);
  return index % 2 ? `${dash} ${gap} 1.5 ${gap}` : `${dash} ${gap}`;
}
const lineType = (index) => [line(2, 8, 58, 8, { 'stroke-dasharray': dashOf(index), 'stroke-width': 1.5 })];
const lineThickness = (index) => [line(2, 8, 58, 8, { 'stroke-width': 0.5 + index * 0.25 })];

const SYMBOLS = [
  [line(3, 8, 13, 8), line(8, 3, 8, 13)],
  [line(4, 4, 12, 12), line(12, 4, 4, 12)],
  [['circle', { cx: 8, cy: 8, r: 1.6, ...FILLED }]],
  [['circle', { cx: 8, cy: 8, r: 4.5, ...INK }]],
  [['rect', { x: 3.5, y: 3.5, width: 9, height: 9, ...INK }]],
  [path('M8 3 L13 12 L3 12 Z')],
  [path('M8 2.5 L13.5 8 L8 13.5 L2.5 8 Z')],
  [line(3, 8, 13, 8), line(8, 3, 8, 13), line(4.5, 4.5, 11.5, 11.5), line(11.5, 4.5, 4.5, 11.5)],
  [['rect', { x: 4, y: 4, width: 8, height: 8, ...FILLED }]],
];
const CURSORS = [
  [path('M4 2 L4 13 L7 10 L9.5 14.5 L11 13.7 L8.7 9.4 L12.5 9.2 Z', FILLED)],
  [line(8, 1, 8, 15), line(1, 8, 15, 8)],
  [line(8, 1, 8, 15), line(1, 8, 15, 8), ['circle', { cx: 8, cy: 8, r: 3.5, ...INK }]],
  [line(8, 1, 8, 15), line(1, 8, 15, 8), ['rect', { x: 5, y: 5, width: 6, height: 6, ...INK }]],
  [line(8, 5, 8, 11), line(5, 8, 11, 8)],
  [line(6, 2, 10, 2), line(8, 2, 8, 14), line(6, 14, 10, 14)],
  [['circle', { cx: 8, cy: 8, r: 2, ...FILLED }]],
  [line(8, 0, 8, 16), line(0, 8, 16, 8), line(2, 2, 14, 14, { 'stroke-dasharray': '2 2' })],
  [['circle', { cx: 8, cy: 8, r: 6, ...INK }], ['circle', { cx: 8, cy: 8, r: 2.5, ...INK }]],
  [line(3, 3, 13, 13), line(13, 3, 3, 13), ['circle', { cx: 8, cy: 8, r: 1.2, ...FILLED }]],
];
const arrowShaft = line(10, 8, 44, 8);
const ARROWS = [
  [arrowShaft, path('M10 8 L17 4.5 M10 8 L17 11.5')],
  [arrowShaft, path('M10 8 L18 4.5 L18 11.5 Z', FILLED)],
  [arrowShaft, ['circle', { cx: 10, cy: 8, r: 2.6, ...FILLED }]],
  [arrowShaft, line(6.5, 12, 13.5, 4, { 'stroke-width': 1.6 })],
];
const CENTRES = [
  [line(8, 2, 8, 14), line(2, 8, 14, 8)],
  [line(8, 1, 8, 15), line(1, 8, 15, 8), ['circle', { cx: 8, cy: 8, r: 4, ...INK }]],
  [['circle', { cx: 8, cy: 8, r: 2.5, ...INK }]],
  [line(8, 0, 8, 16, { 'stroke-dasharray': '5 1.5 1.5 1.5' }), line(0, 8, 16, 8, { 'stroke-dasharray': '5 1.5 1.5 1.5' })],
];

const LINE = { width: 60, height: 16 };
const MARK = { width: 16, height: 16 };
const lineTypes = (count) => ({ ...LINE, name: 'Line type', count, draw: lineType });
// A thickness is read by its number beside its picture: thin lines look alike.
const thicknesses = { ...LINE, name: 'Line thickness', count: 55, draw: lineThickness, valueText: (index) => String(index + 1) };
const PICTURES = {
  KELAfrCtlTweakerLineType: lineTypes(7),
  KELAfrCtlTweakerLineType8: lineTypes(8),
  KELAfrCtlTweakerLineType63: lineTypes(63),
  KELAfrCtlTweakerLineThickness: thicknesses,
  KELAfrCtlTweakerLineThicknessV2: thicknesses,
  KELAfrCtlTweakerSymbolType: { ...MARK, name: 'Symbol', count: SYMBOLS.length, draw: (index) => SYMBOLS[index] },
  KELAfrCtlTweakerCursor: { ...MARK, name: 'Cursor', count: CURSORS.length, draw: (index) => CURSORS[index] },
  KELAfrCtlTweakerArrowType: { width: 48, height: 16, name: 'Arrow', count: ARROWS.length, draw: (index) => ARROWS[index] },
  KELAfrCtlTweakerCentreType: { ...MARK, name: 'Centre mark', count: CENTRES.length, draw: (index) => CENTRES[index] },
};

// --- A drop-down list of options (pictures, images, titles) ---------------------

// Options are { name, draw(): Node }; `pick(index)` is called for a new choice.
let lists = 0;
function listBox(label, options, current, pick, onClose) {
  const list = element('ul', 'choice-list', { role: 'listbox', tabindex: '-1', 'aria-label': label });
  const listId = `choice-list-${++lists}`;
  let active = Math.max(0, current);
  const items = options.map((option, index) => {
    const item = element('li', 'choice-option', { role: 'option', id: `${listId}-${index}`,
      'aria-label': option.name, 'aria-selected': String(index === current) });
    item.append(option.draw());
    item.addEventListener('mousedown', (event) => event.preventDefault());
    item.addEventListener('click', () => choose(index));
    return item;
  });
  list.append(...items);
  const show = (index) => {
    active = Math.min(options.length - 1, Math.max(0, index));
    items.forEach((item, at) => item.classList.toggle('active', at === active));
    list.setAttribute('aria-activedescendant', items[active].id);
    items[active].scrollIntoView({ block: 'nearest' });
  };
  function choose(index) {
    onClose(true);
    if (index !== current) pick(index);
  }
  const MOVES = { ArrowDown: 1, ArrowUp: -1, PageDown: 8, PageUp: -8 };
  list.addEventListener('keydown', (event) => {
    if (event.key in MOVES) show(active + MOVES[event.key]);
    else if (event.key === 'Home') show(0);
    else if (event.key === 'End') show(options.length - 1);
    else if (event.key === 'Enter' || event.key === ' ') choose(active);
    else if (event.key === 'Escape') onClose(true);
    else if (event.key === 'Tab') { onClose(false); return; } else return;
    event.preventDefault();
  });
  list.addEventListener('focusout', () => onClose(false));
  return { list, show: () => show(active) };
}

// A button showing the current option that opens the list below it.
function dropDown(field, options, current, pick) {
  const wrap = element('span', 'choice-dropdown', { 'data-field': field.name });
  const button = element('button', 'choice-button', { type: 'button', 'aria-haspopup': 'listbox', 'aria-expanded': 'false' });
  const shown = options[current];
  named(button, field, shown ? shown.name : 'none');
  button.append(shown ? shown.draw() : element('span', 'choice-empty'), element('span', 'choice-arrow', { 'aria-hidden': 'true' }));
  button.disabled = options.length === 0;
  let open = null;
  // The list leaves the page last: its focus moving away closes it too.
  const close = (focusButton) => {
    if (!open) return;
    const { list } = open;
    open = null;
    button.setAttribute('aria-expanded', 'false');
    if (focusButton) button.focus();
    list.remove();
  };
  const show = () => {
    if (open) return close(true);
    open = listBox(titleOf(wrap, field), options, current, pick, close);
    wrap.append(open.list);
    button.setAttribute('aria-expanded', 'true');
    open.list.focus();
    open.show();
  };
  // A click on the button of an open list closes it: the list keeps the focus till then.
  button.addEventListener('mousedown', (event) => open && event.preventDefault());
  button.addEventListener('click', show);
  button.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') { event.preventDefault(); show(); }
  });
  wrap.append(button);
  return wrap;
}

// --- Combos ------------------------------------------------------------------------

// The switch that makes combos non-editable leaves a list to select from;
// otherwise the field takes any text, as the platform's combo does, and the
// control writes only a text that is one of its titles.
function comboControl(field, send) {
  const titles = field.choices || [];
  if (field.nonEditable) {
    const select = named(element('select', 'choice-combo', { 'data-field': field.name }), field);
    select.append(...titles.map((title) => Object.assign(element('option'), { value: title, textContent: title })));
    select.value = field.value;
    select.addEventListener('change', () => send(select.value));
    return select;
  }
  const wrap = element('span', 'choice-editable', { 'data-field': field.name });
  const input = named(element('input', 'choice-combo-text', { type: 'text', role: 'combobox', spellcheck: 'false',
    'aria-autocomplete': 'none' }), field);
  input.value = field.value;
  const commit = (text) => { if (text !== field.value) send(text); };
  input.addEventListener('change', () => commit(input.value));
  input.addEventListener('keydown', (event) => event.key === 'Enter' && input.blur());
  const options = titles.map((title) => ({ name: title, draw: () => Object.assign(element('span'), { textContent: title }) }));
  const list = dropDown(field, options, titles.indexOf(field.value), (index) => {
    input.value = titles[index];
    commit(titles[index]);
  });
  const button = list.querySelector('.choice-button');
  button.replaceChildren(element('span', 'choice-arrow', { 'aria-hidden': 'true' }));
  named(button, field, 'list of choices');
  button.tabIndex = -1;
  input.setAttribute('aria-expanded', 'false');
  new MutationObserver(() => input.setAttribute('aria-expanded', button.getAttribute('aria-expanded')))
    .observe(button, { attributes: true, attributeFilter: ['aria-expanded'] });
  input.addEventListener('keydown', (event) => {
    if (event.altKey && event.key === 'ArrowDown') { event.preventDefault(); button.click(); }
  });
  // As wide as its longest title or value, so that none is clipped.
  wrap.append(fitted(input, titles), list);
  return wrap;
}

// --- Radio groups -------------------------------------------------------------------

// The options of one radio group are fields of separate form items, drawn side
// by side in the item's row: the row names the group, so that the browser
// keeps one of them checked and moves between them with the arrow keys.
const groupOf = (field) => field.name.replace(/^Radio_/, '').replace(/\d+$/, '');
let unplacedRadios = 0;
const mates = (input) => [...document.getElementsByName(input.name)].filter((other) => other !== input);

function radioControl(field, send, context) {
  const option = element('label', 'choice-radio');
  const input = element('input', '', { type: 'radio', 'data-field': field.name, 'data-flag': field.value });
  input.checked = field.value === '1';
  input.name = `${groupOf(field)}-${++unplacedRadios}`;
  // Choosing an option also deselects the one checked before; its control
  // writes nothing for that.
  input.deselect = () => context.event({ event: 'ValueChanged', items: [field.name], value: 0 });
  input.addEventListener('change', () => {
    if (!input.checked) return;
    const previous = mates(input).filter((other) => other.dataset.flag === '1');
    input.dataset.flag = '1';
    send(1);
    for (const other of previous) { other.dataset.flag = '0'; other.deselect(); }
  });
  queueMicrotask(() => {
    const row = option.closest('.item');
    if (!row) return;
    input.name = `${row.dataset.key}|${groupOf(field)}`;
    // The item's title names the whole group: clicking it chooses no option.
    const title = row.querySelector(':scope > label.label');
    if (title && title.htmlFor === input.id) title.removeAttribute('for');
  });
  option.append(input, Object.assign(element('span', 'choice-radio-title'), { textContent: field.title || groupOf(field) }));
  return option;
}

// --- Colours ------------------------------------------------------------------------

const hex = (value) => `#${value.slice(0, 3).map((part) => part.toString(16).padStart(2, '0')).join('')}`;

function componentsOf(text) {
  const parts = String(text || '').trim().split(/\s+/).map(Number);
  const [red = 0, green = 0, blue = 0, alpha = 255] = parts.every(Number.isFinite) ? parts : [];
  return [red, green, blue, alpha];
}

// The colours last chosen in any colour field, newest first, kept by the browser.
const RECENT_KEY = 'kel-prefs-recent-colours';
const RECENT_COUNT = 8;
const isHexColour = (text) => /^#[0-9a-f]{6}$/i.test(text);

function recentColours() {
  try {
    const kept = JSON.parse(localStorage.getItem(RECENT_KEY) || '[]');
    return Array.isArray(kept) ? kept.filter((value) => typeof value === 'string' && isHexColour(value)).slice(0, RECENT_COUNT) : [];
  } catch {
    return [];
  }
}

function rememberColour(value) {
  const kept = [value.toLowerCase(), ...recentColours().filter((other) => other !== value.toLowerCase())].slice(0, RECENT_COUNT);
  try { localStorage.setItem(RECENT_KEY, JSON.stringify(kept)); } catch { /* the browser keeps no storage: no recent colours */ }
}

function paletteOf(title, colours, choose) {
  const group = element('div', 'colour-palette', { role: 'group', 'aria-label': title });
  group.append(Object.assign(element('span', 'colour-palette-title', { 'aria-hidden': 'true' }), { textContent: title }));
  const cells = element('div', 'colour-cells');
  for (const [value, name] of colours) {
    const cell = element('button', 'colour-cell', { type: 'button', 'aria-label': name, title: name, 'data-colour': value });
    cell.style.background = value;
    cell.addEventListener('click', () => choose(value));
    cells.append(cell);
  }
  group.append(cells);
  return group;
}

// A colour typed as #rrggbb; another text is refused with its reason beside the field.
function hexField(value, choose) {
  const wrap = element('label', 'colour-hex');
  wrap.append(Object.assign(element('span'), { textContent: WINDOW_TEXTS.hexadecimalColour }));
  const input = element('input', '', { type: 'text', spellcheck: 'false', autocomplete: 'off', maxlength: '7', size: '8' });
  input.value = value;
  const reason = element('span', 'colour-hex-refusal', { role: 'alert' });
  reason.hidden = true;
  input.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    const typed = input.value.trim();
    const written = isHexColour(typed) ? typed : isHexColour(`#${typed}`) ? `#${typed}` : null;
    reason.hidden = Boolean(written);
    input.setAttribute('aria-invalid', String(!written));
    if (written) choose(written.toLowerCase());
    else reason.textContent = WINDOW_TEXTS.notAHexColour(typed);
  });
  wrap.append(input, reason);
  return wrap;
}

// The swatch opens a small picker: the standard colours, the recent ones, a
// hexadecimal field and the system's own picker. A field in the no-colour state is shown
// crossed; its picker offers "No colour", which leaves the state as it is,
// while a colour chosen there is sent and ends the state. The alpha is kept.
function colourControl(field, send) {
  const colour = componentsOf(field.value);
  const wrap = element('span', 'choice-colour', { 'data-field': field.name });
  const button = named(element('button', 'choice-swatch', { type: 'button', 'aria-haspopup': 'dialog', 'aria-expanded': 'false' }),
    field, field.noColor ? text('Control.NoColour', 'No colour') : hex(colour));
  const swatch = element('span', field.noColor ? 'swatch no-colour' : 'swatch');
  if (!field.noColor) swatch.style.background = `rgba(${colour.slice(0, 3).join(',')},${colour[3] / 255})`;
  button.append(swatch, element('span', 'choice-arrow', { 'aria-hidden': 'true' }));
  const picker = element('div', 'choice-picker', { role: 'dialog', 'aria-label': text('Control.ColourPicker', WINDOW_TEXTS.colourPicker) });
  picker.hidden = true;
  // A press anywhere else closes the picker, leaving the colour as it is.
  const outside = (event) => { if (!wrap.contains(event.target)) toggle(false, false); };
  const toggle = (open, focusButton = true) => {
    picker.hidden = !open;
    button.setAttribute('aria-expanded', String(open));
    if (open) {
      document.addEventListener('mousedown', outside);
      picker.querySelector('input, button')?.focus();
    } else {
      document.removeEventListener('mousedown', outside);
      if (focusButton) button.focus();
    }
  };
  if (field.noColor) {
    const none = element('button', 'choice-no-colour', { type: 'button', 'aria-pressed': 'true' });
    none.append(element('span', 'swatch no-colour'), Object.assign(element('span'), { textContent: text('Control.NoColour', 'No colour') }));
    none.addEventListener('click', () => toggle(false));
    picker.append(none);
  }
  const choose = (chosen) => {
    rememberColour(chosen);
    const rgb = [1, 3, 5].map((at) => Number.parseInt(chosen.slice(at, at + 2), 16));
    toggle(false);
    send([...rgb, colour[3]].join(' '));
  };
  picker.append(paletteOf(WINDOW_TEXTS.standardColours, STANDARD_COLOURS, choose));
  const recent = recentColours();
  if (recent.length) picker.append(paletteOf(WINDOW_TEXTS.recentColours, recent.map((value) => [value, value]), choose));
  picker.append(hexField(field.noColor ? '' : hex(colour), choose));
  const input = element('input', '', { type: 'color', 'aria-label': WINDOW_TEXTS.systemColourPicker, title: WINDOW_TEXTS.systemColourPicker });
  input.value = hex(colour);
  input.addEventListener('change', () => choose(input.value));
  picker.append(input);
  picker.addEventListener('keydown', (event) => { if (event.key === 'Escape') { event.preventDefault(); toggle(false); } });
  button.addEventListener('click', () => toggle(picker.hidden));
  wrap.append(button, picker);
  return wrap;
}

// --- Picture choosers and image combos ----------------------------------------------

function svgPicture(kind, index) {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('width', String(kind.width));
  svg.setAttribute('height', String(kind.height));
  svg.setAttribute('viewBox', `0 0 ${kind.width} ${kind.height}`);
  svg.setAttribute('aria-hidden', 'true');
  svg.classList.add('choice-picture');
  for (const [tag, attributes] of kind.draw(index)) {
    const shape = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) shape.setAttribute(name, String(value));
    svg.append(shape);
  }
  return svg;
}

function pictureControl(field, send) {
  const kind = PICTURES[tweaker(field)];
  const picture = (index) => {
    if (!kind.valueText) return svgPicture(kind, index);
    const both = element('span', 'choice-valued');
    both.append(svgPicture(kind, index), Object.assign(element('span', 'choice-value'), { textContent: kind.valueText(index) }));
    return both;
  };
  const options = Array.from({ length: kind.count }, (_, index) => ({
    name: `${kind.name} ${index + 1}`, draw: () => picture(index),
  }));
  const index = Number.parseInt(field.value, 10);
  return dropDown(field, options, Number.isInteger(index) ? index : 0, (chosen) => send(chosen));
}

const plainFileName = (path) => String(path).split(/[\\/]/).pop();

function imagePicture(name) {
  const holder = element('span', 'choice-image');
  holder.textContent = name;
  // A name the host does not answer stays shown as its name.
  imageUrl(name).then((url) => holder.replaceChildren(element('img', '', { src: url, alt: '' })), () => {});
  return holder;
}

function imageComboControl(field, send) {
  const options = (field.choices || []).map((path) => {
    const name = plainFileName(path);
    return { name, draw: () => imagePicture(name) };
  });
  const index = Number.parseInt(field.value, 10);
  return dropDown(field, options, Number.isInteger(index) ? index : 0, (chosen) => send(chosen));
}

// --- Dates --------------------------------------------------------------------------

// The value counts seconds since 1970-01-01 00:00 UTC in an int field, so the
// last day it holds is 2038-01-19. Choosing a day keeps the time of day.
const DAY = 86400;
const LAST_DAY = '2038-01-19';
const LAST_SECOND = 2147483647;
const isoDay = (seconds) => new Date(Math.floor(seconds / DAY) * DAY * 1000).toISOString().slice(0, 10);

function dateControl(field, send) {
  const seconds = Math.max(0, Number.parseInt(field.value, 10) || 0);
  const input = named(element('input', 'choice-date', { type: 'date', min: '1970-01-01', max: LAST_DAY, 'data-field': field.name }), field);
  input.value = isoDay(seconds);
  input.addEventListener('change', () => {
    const day = input.valueAsDate;
    if (!day || input.value > LAST_DAY) { input.value = isoDay(seconds); return; }
    const chosen = Math.min(LAST_SECOND, Math.floor(day.getTime() / 1000) + (seconds % DAY));
    if (chosen !== seconds) send(String(chosen));
  });
  return input;
}

export const choiceKinds = [
  { name: 'radio', matches: (field) => tweaker(field) === 'KELAfrCtlTweakerRadioButton' || field.representation === 'Radio', make: keepingFocus(radioControl) },
  { name: 'colour', matches: (field) => field.type === 'KELVidRGBA', make: keepingFocus(colourControl) },
  { name: 'picture', matches: (field) => Object.hasOwn(PICTURES, tweaker(field)), make: keepingFocus(pictureControl) },
  { name: 'image-combo', matches: (field) => tweaker(field) === 'KELAfrCtlTweakerImageCombo', make: keepingFocus(imageComboControl) },
  { name: 'date', matches: (field) => tweaker(field) === 'KELAfrCtlTweakerKELDateTime', make: keepingFocus(dateControl) },
  { name: 'combo', matches: (field) => (field.choices || []).length > 0 && !tweaker(field) && !field.representation && field.type === 'KELUnicodeString', make: keepingFocus(comboControl) },
];
