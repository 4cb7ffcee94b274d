// The file and folder chooser: browses the folders of the local machine
// through the host's listing route and gives back the absolute path the user
// chose, or null when the dialog is cancelled.
import { hostJson } from './api.js';
import { element } from './patch.js';
import { text } from './texts.js';

const $ = (id) => document.getElementById(id);
const KIND_MARKS = { folder: '', file: '', link: '↪', other: '·' };

// `asked` counts the listings asked for: only the newest one's answer is
// shown, so a slow answer cannot replace the folder the user went to since.
const state = { kind: 'file', folder: null, entries: [], selected: -1, resolve: null, opener: null, asked: 0 };

const joined = (folder, name) => (folder === '/' ? `/${name}` : `${folder}/${name}`);

function sizeText(entry) {
  if (entry.kind !== 'file') return '';
  if (entry.size < 1024) return `${entry.size} B`;
  if (entry.size < 1024 * 1024) return `${(entry.size / 1024).toFixed(1)} KB`;
  return `${(entry.size / (1024 * 1024)).toFixed(1)} MB`;
}

function showMessage(text) {
  $('chooser-message').hidden = !text;
  $('chooser-message').textContent = text || '';
}

// What Choose would give: a selected file (file chooser) or the selected or
// current folder (folder chooser).
function chosenPath() {
  const entry = state.entries[state.selected];
  if (state.kind === 'file') return entry && entry.kind !== 'folder' ? joined(state.folder, entry.name) : null;
  if (entry && entry.kind === 'folder') return joined(state.folder, entry.name);
  return state.folder;
}

function select(index) {
  state.selected = index;
  $('chooser-list').querySelectorAll('[role=option]').forEach((option, at) => {
    option.setAttribute('aria-selected', String(at === index));
    if (at === index) option.scrollIntoView({ block: 'nearest' });
  });
  $('chooser-choose').disabled = chosenPath() === null;
}

function entryNode(entry, index) {
  const option = element('li', `chooser-entry ${entry.kind}`, { role: 'option', 'aria-selected': 'false', 'data-name': entry.name });
  const mark = Object.assign(element('span', 'entry-kind', { 'aria-hidden': 'true' }), { textContent: KIND_MARKS[entry.kind] || '' });
  const name = Object.assign(element('span', 'entry-name'), { textContent: entry.name });
  const size = Object.assign(element('span', 'entry-size'), { textContent: sizeText(entry) });
  option.append(mark, name, size);
  option.addEventListener('click', () => select(index));
  option.addEventListener('dblclick', () => activate(index));
  return option;
}

async function load(path) {
  const query = [path ? `path=${encodeURIComponent(path)}` : '', $('chooser-show-hidden').checked ? 'hidden=1' : '']
    .filter(Boolean).join('&');
  const asked = ++state.asked;
  try {
    const listing = await hostJson(`files${query ? `?${query}` : ''}`);
    if (asked !== state.asked) return '';
    Object.assign(state, { folder: listing.folder, entries: listing.entries, selected: -1 });
    $('chooser-path').value = listing.folder;
    $('chooser-up').disabled = listing.parent === null;
    $('chooser-up').dataset.parent = listing.parent || '';
    $('chooser-list').replaceChildren(...listing.entries.map(entryNode));
    showMessage(listing.truncated ? text('Chooser.Truncated', 'Only the first /p1 entries of this folder are shown.', listing.entries.length) : '');
    select(-1);
    return '';
  } catch (error) {
    if (asked !== state.asked) return '';
    showMessage(error.message);
    return error.message;
  }
}

// Opening an entry: a folder is entered; a link is entered when it leads to
// a folder, otherwise a file chooser takes it as the file.
async function activate(index) {
  const entry = state.entries[index];
  if (!entry) return;
  const path = joined(state.folder, entry.name);
  if (entry.kind === 'folder') { await load(path); return; }
  if (entry.kind === 'link' && !(await load(path))) return;
  if (state.kind === 'file') finish(path);
}

function finish(path) {
  $('chooser').hidden = true;
  const { resolve, opener } = state;
  Object.assign(state, { resolve: null, opener: null });
  if (opener?.isConnected) opener.focus();
  resolve?.(path);
}

function onListKey(event) {
  const moves = { ArrowDown: 1, ArrowUp: -1 };
  if (event.key in moves) {
    event.preventDefault();
    select(Math.min(state.entries.length - 1, Math.max(0, state.selected + moves[event.key])));
  } else if (event.key === 'Enter' && state.selected >= 0) {
    activate(state.selected);
  }
}

let wired = false;
function wire() {
  if (wired) return;
  wired = true;
  $('chooser-up').addEventListener('click', () => load($('chooser-up').dataset.parent));
  $('chooser-go').addEventListener('click', () => load($('chooser-path').value.trim()));
  $('chooser-path').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') { event.preventDefault(); load($('chooser-path').value.trim()); }
  });
  $('chooser-show-hidden').addEventListener('change', () => load(state.folder));
  $('chooser-list').addEventListener('keydown', onListKey);
  $('chooser-choose').addEventListener('click', () => { const path = chosenPath(); if (path !== null) finish(path); });
  $('chooser-cancel').addEventListener('click', () => finish(null));
  $('chooser').addEventListener('keydown', (event) => event.key === 'Escape' && finish(null));
}

// `kind` "file" or "folder"; `start` the folder shown first (empty: the
// user's home folder; one that cannot be listed falls back to it).
export async function openChooser({ kind, start }) {
  wire();
  state.resolve?.(null);
  state.kind = kind;
  state.opener = document.activeElement;
  $('chooser-title').textContent = kind === 'file' ? text('Chooser.File', 'Choose a file') : text('Chooser.Folder', 'Choose a folder');
  $('chooser').dataset.kind = kind;
  const chosen = new Promise((resolve) => { state.resolve = resolve; });
  $('chooser').hidden = false;
  // The focus moves in at once, so that Escape closes a chooser whose first
  // listing has not answered yet.
  $('chooser-list').focus();
  const failure = await load(start);
  if (failure && start && !(await load(''))) showMessage(failure);
  if (!$('chooser').contains(document.activeElement)) $('chooser-list').focus();
  return chosen;
}
