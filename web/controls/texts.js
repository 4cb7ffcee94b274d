// Text, path and action fields: text fields and editors, passwords, file and
// folder choosers, buttons, the font list, check boxes, labels, the notice of
// a custom tweaker that is not approved, and image viewers.
import { hostJson, imageUrl } from '../api.js';
import { openChooser } from '../chooser.js';
import { element } from '../patch.js';
import { fitted } from './fit.js';
import { text } from '../texts.js';

const NO_WIDTH = 200;

let fontFamilies = null;
// The machine's font families, asked once; a failed answer is asked again next time.
function fonts() {
  if (!fontFamilies) {
    fontFamilies = hostJson('fonts').then((answer) => answer.families || []);
    fontFamilies.catch(() => { fontFamilies = null; });
  }
  return fontFamilies;
}

const tweaker = (field) => field.tweaker || '';
const hasTweaker = (name) => (field) => tweaker(field) === name;
const widthOf = (field) => Number.parseFloat(String(field.dimension || '').split(' ')[0]) || NO_WIDTH;
const labelled = (node, field) => { node.setAttribute('aria-label', field.shortHelp || field.name); node.dataset.field = field.name; return node; };

function textInput(field, width = widthOf(field)) {
  const input = labelled(element('input', 'text-field', { type: 'text', spellcheck: 'false' }), field);
  input.value = field.value;
  input.style.width = `${width}px`;
  input.disabled = field.nonEditable;
  return input;
}

// A text is sent when the user is done with it (Enter or leaving the
// field), not at every key.
function sendsOnChange(input, send) {
  input.addEventListener('change', () => send(input.value));
  input.addEventListener('keydown', (event) => event.key === 'Enter' && input.blur());
  return input;
}

// A text field at least as wide as its control's, and as wide as its value.
const sentTextField = (field, send, width = widthOf(field)) => {
  const input = sendsOnChange(textInput(field, width), send);
  return { input, box: fitted(input) };
};

function button(text, label) {
  const made = element('button', 'field-button', { type: 'button', 'aria-label': label || text });
  made.textContent = text;
  return made;
}

function wrapped(className, ...children) {
  const wrap = element('span', `tweaker ${className}`);
  wrap.append(...children);
  return wrap;
}

function textField(field, send) {
  return sentTextField(field, send).box;
}

function multiLineEditor(field, send) {
  const area = labelled(element('textarea', 'text-editor', { spellcheck: 'false' }), field);
  const [width, height] = String(field.dimension || '').split(' ').map(Number.parseFloat);
  area.value = field.value;
  area.style.width = `${width || 300}px`;
  area.style.height = `${height || 50}px`;
  area.addEventListener('change', () => send(area.value));
  return area;
}

// The snapshot never holds a password: the field shows a mask, and what the
// user types is sent once and then cleared from the page.
function passwordField(field, send) {
  const input = labelled(element('input', 'text-field password', { type: 'password', autocomplete: 'new-password', placeholder: '••••••••' }), field);
  input.style.width = `${Math.max(widthOf(field), 120)}px`;
  input.disabled = field.nonEditable;
  input.addEventListener('change', () => {
    const typed = input.value;
    input.value = '';
    if (typed) send(typed);
  });
  input.addEventListener('keydown', (event) => event.key === 'Enter' && input.blur());
  return input;
}

const startFolderOf = (path, kind) => {
  if (!path.startsWith('/')) return '';
  return kind === 'folder' ? path : path.slice(0, path.lastIndexOf('/')) || '/';
};

function pathChooser(kind) {
  return (field, send) => {
    const { input, box } = sentTextField(field, send, Math.max(widthOf(field), 240));
    const browse = button('...', kind === 'file' ? text('Chooser.File', 'Choose a file') : text('Chooser.Folder', 'Choose a folder'));
    browse.disabled = field.nonEditable;
    browse.addEventListener('click', async () => {
      const chosen = await openChooser({ kind, start: startFolderOf(input.value, kind) });
      if (chosen === null) return;
      input.value = chosen;
      send(chosen);
    });
    return wrapped('path-chooser', box, browse);
  };
}

// What the object chooser picks lives in no database here: its "..." lets
// the user type the object's name, which is sent as the field's text.
function objectChooser(field, send) {
  const { input, box } = sentTextField(field, send);
  input.readOnly = true;
  const browse = button('...', text('Control.NameObject', 'Name an object'));
  browse.addEventListener('click', () => { input.readOnly = false; input.select(); input.focus(); });
  input.addEventListener('blur', () => { input.readOnly = true; });
  return wrapped('object-chooser', box, browse);
}

// A push button reports a click as a change of its field, whose text it keeps.
function pushButton(field, send) {
  const made = labelled(button('Run'), field);
  made.disabled = field.nonEditable;
  made.addEventListener('click', () => send(field.value));
  return made;
}

function editorWithButton(field, send) {
  const { input, box } = sentTextField(field, send);
  const run = button('...', 'Run');
  run.addEventListener('click', () => send(input.value));
  return wrapped('editor-button', box, run);
}

function fontCombo(field, send) {
  const select = labelled(element('select', 'font-combo'), field);
  // As wide as its longest family name, the control's width at the least.
  select.style.minWidth = `min(${Math.max(widthOf(field), 160)}px, 100%)`;
  const fill = (families) => {
    const names = families.includes(field.value) || !field.value ? families : [field.value, ...families];
    select.replaceChildren(...names.map((name) => Object.assign(element('option'), { value: name, textContent: name })));
    select.value = field.value;
  };
  fill([]);
  fonts().then(fill, () => select.classList.add('unavailable'));
  select.addEventListener('change', () => send(select.value));
  return select;
}

function checkBox(field, send) {
  const box = labelled(element('input', 'check-box', { type: 'checkbox' }), field);
  box.checked = field.value === '1';
  box.disabled = field.nonEditable;
  box.addEventListener('change', () => send(box.checked ? '1' : '0'));
  return box;
}

function labelText(field) {
  return Object.assign(element('span', 'field-label', { 'data-field': field.name }), { textContent: field.value });
}

function approvalNotice(field) {
  return Object.assign(element('div', 'tweaker-notice', { role: 'note', 'data-field': field.name }), { textContent: field.value.trim() });
}

// A tweaker class of the page's own: this window cannot draw it, so it
// shows which class it is and the value it holds. A class the approval list
// does not name is never given to the field, which then shows none.
function customTweaker(field) {
  const box = element('span', 'custom-tweaker', { 'data-field': field.name });
  const name = Object.assign(element('span', 'custom-class'), { textContent: field.tweaker || text('Control.TweakerNotApproved', 'Tweaker not approved') });
  const value = Object.assign(element('span', 'custom-value'), { textContent: field.value });
  box.append(name, value);
  return box;
}

function imageViewer(field) {
  const image = element('img', 'image-viewer', { alt: field.value, 'data-field': field.name });
  if (field.value) {
    imageUrl(field.value).then((url) => { image.src = url; }, (error) => {
      image.classList.add('missing');
      image.title = error.message;
    });
  }
  return image;
}

const isLabel = (field) => field.representation === 'Label' && Boolean(field.value);
const isPlainText = (field) => field.name.startsWith('String_') && field.type === 'KELUnicodeString' &&
  !field.representation && !tweaker(field) && !(field.choices || []).length;

export const textKinds = [
  { name: 'tweaker-notice', matches: (field) => isLabel(field) && field.name.startsWith('Tweaker'), make: approvalNotice },
  { name: 'label', matches: isLabel, make: labelText },
  { name: 'check-box', matches: (field) => field.type === 'int' && ['bool', 'CheckBox'].includes(field.representation), make: checkBox },
  { name: 'password', matches: (field) => field.masked || hasTweaker('KELAfrCtlTweakerPasswordText')(field), make: passwordField },
  { name: 'multi-line', matches: hasTweaker('KELAfrCtlTweakerTextEditor'), make: multiLineEditor },
  { name: 'file-chooser', matches: hasTweaker('KELAfrCtlTweakerFileSelect'), make: pathChooser('file') },
  { name: 'folder-chooser', matches: hasTweaker('KELAfrCtlTweakerFolderSelect'), make: pathChooser('folder') },
  { name: 'object-chooser', matches: hasTweaker('KELAfrCtlTweakerPLMChooser'), make: objectChooser },
  { name: 'push-button', matches: hasTweaker('KELAfrCtlTweakerPushButton'), make: pushButton },
  { name: 'editor-button', matches: hasTweaker('KELAfrCtlTweakerEditorWithPushButton'), make: editorWithButton },
  { name: 'image-viewer', matches: hasTweaker('KELAfrCtlTweakerImageViewer'), make: imageViewer },
  { name: 'font-combo', matches: (field) => field.representation === 'fontFamily' || hasTweaker('KELAfrTweakerStrokeFonts')(field), make: fontCombo },
  { name: 'custom-tweaker', matches: (field) => field.name.startsWith('String_') && field.type === 'int', make: customTweaker },
  { name: 'text', matches: isPlainText, make: textField },
];
