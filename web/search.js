// The search strip above the pages and the result it shows. The strip is the
// library's own ("KELAfrPrefPageStateToggle", placed in the window by the
// manager): its search field, expand-all and collapse-all buttons and the
// link to the search options are widgets of its view, and the browser sends
// the user's input to them as the desktop toolkit would. A result's pages,
// items and groups are the library's; here the matched text of its labels is
// marked, the empty-result label drawn and each result page given a way back
// to its place in the tree.
import { ask } from './api.js';
import { chainOf, element } from './patch.js';
import { text } from './texts.js';

const STRIP_MODEL = 'KELAfrPrefPageStateToggle';
const EDITOR = 'Preference_SearchEditor';
const EMPTY_RESULT = 'EmptySearchResultLabel';
// The user has finished typing when no key came for this long.
const SETTLE_MS = 300;
// How often a pending action looks whether the library is writing the index.
const PROGRESS_POLL_MS = 100;

const $ = (id) => document.getElementById(id);

let actions = null;
let stripChain = null;
let searched = '';
let settle = null;

function findStrip(component, chain = '') {
  if (component.model?.class === STRIP_MODEL && component.visible) return chain;
  for (const child of component.children) {
    const found = findStrip(child, chainOf(chain, child.name));
    if (found !== null) return found;
  }
  return null;
}

function widgetNamed(view, name) {
  if (!view) return null;
  if (view.name === name) return view;
  for (const child of view.children || []) {
    const found = widgetNamed(child, name);
    if (found) return found;
  }
  return null;
}

const toEditor = (event, value) =>
  actions.event({ component: stripChain, widget: EDITOR, event, ...(value === undefined ? {} : { value }) });
const click = (widget) => actions.event({ component: stripChain, widget, event: 'Click' });

// The field's text as the library's editor gets it: typed in, then finished.
async function search() {
  clearTimeout(settle);
  settle = null;
  const typed = $('search-field').value;
  if (typed === searched) return;
  searched = typed;
  if (!typed) return endSearch();
  const changed = await toEditor('TextChanged', typed);
  if (changed && changed.status >= 0) await toEditor('EditingFinished');
}

// An emptied field ends the search at once: the library's editor, emptied, does.
function endSearch() {
  clearTimeout(settle);
  settle = null;
  $('search-field').value = '';
  searched = '';
  return toEditor('TextChanged', '');
}

function onInput() {
  clearTimeout(settle);
  if (!$('search-field').value) endSearch();
  else settle = setTimeout(search, SETTLE_MS);
}

function onFieldKey(event) {
  if (event.key === 'Enter') {
    event.preventDefault();
    search();
  } else if (event.key === 'Escape') {
    // Escape in the field clears the search; elsewhere it closes the window.
    event.preventDefault();
    if ($('search-field').value || searched) endSearch();
  }
}

const isTyping = (target) => Boolean(target.closest?.('input, textarea, select, [contenteditable=""], [contenteditable=true]'));
const overlayShown = () => ['question', 'chooser', 'option-dialogs'].some((id) => !$(id).hidden);

// Ctrl+F, and "/" outside a text field, put the focus in the search field.
function onDocumentKey(event) {
  if (event.defaultPrevented || $('search-strip').hidden || $('dialog').hidden || overlayShown()) return;
  const find = (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'f';
  const slash = event.key === '/' && !event.ctrlKey && !event.metaKey && !event.altKey && !isTyping(event.target);
  if (!find && !slash) return;
  event.preventDefault();
  $('search-field').focus();
  $('search-field').select();
}

export function installSearch(windowActions) {
  actions = windowActions;
  const field = $('search-field');
  field.addEventListener('input', onInput);
  field.addEventListener('keydown', onFieldKey);
  field.addEventListener('blur', () => { if (settle || field.value !== searched) search(); });
  $('search-clear').addEventListener('click', () => { endSearch(); field.focus(); });
  $('search-expand').addEventListener('click', () => click('ExpandAllButton'));
  $('search-collapse').addEventListener('click', () => click('CollapseAllButton'));
  $('search-options').addEventListener('click', (event) => {
    event.preventDefault();
    click('SearchPreferencesButton');
  });
  document.addEventListener('keydown', onDocumentKey);
}

// The strip as the library's widgets show it: the placeholder and the button
// titles come from the window's catalog in the user's language.
export function renderSearch(windowComponent, view) {
  stripChain = windowComponent ? findStrip(windowComponent) : null;
  const strip = $('search-strip');
  strip.hidden = stripChain === null;
  if (strip.hidden) return;
  const editor = widgetNamed(view, EDITOR);
  const field = $('search-field');
  field.placeholder = editor?.placeHolderText || editor?.properties?.PlaceHolder || text('Search.Field', 'Search the preferences');
  field.setAttribute('aria-label', text('Search.Field', 'Search the preferences'));
  // The library empties its field when the user leaves a result for a page;
  // what the user is typing stays.
  const shown = editor?.text ?? '';
  if (document.activeElement !== field && !settle && shown !== field.value) {
    field.value = shown;
    searched = shown;
  }
  $('search-clear').hidden = !field.value;
  $('search-clear').setAttribute('aria-label', text('Search.Clear', 'Clear the search'));
  $('search-clear').title = text('Search.Clear', 'Clear the search');
  // The library's own titles, from the catalog "MePreferences".
  $('search-expand').textContent = widgetNamed(view, 'ExpandAllButton')?.text || '';
  $('search-collapse').textContent = widgetNamed(view, 'CollapseAllButton')?.text || '';
  $('search-options').textContent = text('Search.Preferences', 'Search options');
  strip.setAttribute('aria-label', text('Search.Strip', 'Search'));
}

// --- A result shown ---------------------------------------------------------

const isPage = (component) => component.model?.class === 'KELCAfrPreferencePage';

function pagesOf(component, chain, found = []) {
  for (const child of component.children) {
    const childChain = chainOf(chain, child.name);
    if (!child.visible) continue;
    if (isPage(child)) found.push({ page: child, chain: childChain });
    else pagesOf(child, childChain, found);
  }
  return found;
}

function pageViews(view, found = new Map()) {
  if (!view) return found;
  if (String(view.properties?.ViewTemplate || '').startsWith('KELCAfrPreferencePage/') && !found.has(view.name)) found.set(view.name, view);
  for (const child of view.children || []) pageViews(child, found);
  return found;
}

// The labels of a view that the library highlighted, by their text.
function highlightsBelow(view, found = new Map()) {
  if (view.class === 'KELVidGPLabel' && view.highlights?.length && view.text) found.set(view.text, view.highlights);
  for (const child of view.children || []) highlightsBelow(child, found);
  return found;
}

function findComponent(component, name) {
  if (component.name === name) return component;
  for (const child of component.children) {
    const found = findComponent(child, name);
    if (found) return found;
  }
  return null;
}

// The text of `node` with the runs the platform highlighted (counted in
// characters) drawn as <mark>; without runs, the plain text again.
function markText(node, runs) {
  const own = [...node.childNodes].find((child) => child.nodeType === Node.TEXT_NODE || child.classList?.contains('search-marked'));
  if (!own) return;
  const plain = own.textContent;
  const wanted = runs ? JSON.stringify(runs) : '';
  if ((own.dataset?.runs || '') === wanted) return;
  if (!runs) {
    own.replaceWith(document.createTextNode(plain));
    return;
  }
  const characters = [...plain];
  const span = element('span', 'search-marked');
  span.dataset.runs = wanted;
  let at = 0;
  for (const { start, length } of [...runs].sort((a, b) => a.start - b.start)) {
    if (start < at || start >= characters.length) continue;
    span.append(characters.slice(at, start).join(''));
    const mark = element('mark');
    mark.textContent = characters.slice(start, start + length).join('');
    span.append(mark);
    at = start + length;
  }
  span.append(characters.slice(at).join(''));
  own.replaceWith(span);
}

function backButton(chain) {
  const button = element('button', 'search-back', { type: 'button' });
  button.addEventListener('click', () => actions.event({ component: chain, event: 'ComeOutOfSearchContextCB' }));
  return button;
}

// Marks what the library highlighted on each result page, and gives each a
// way back to its page in the tree; without a search, takes both away.
export function renderSearchResult(windowComponent, view, pagesHost) {
  const editor = widgetNamed(view, EDITOR);
  const searching = stripChain !== null && Boolean(editor?.text);
  const views = pageViews(view);
  for (const { page, chain } of windowComponent ? pagesOf(windowComponent, '') : []) {
    const frame = [...pagesHost.querySelectorAll(':scope > section.page')].find((node) => node.dataset.key === chain);
    if (!frame) continue;
    const pageView = views.get(page.model.name) || views.get(page.name);
    const marks = searching && pageView ? highlightsBelow(pageView) : new Map();
    for (const label of frame.querySelectorAll('.item > .label, .group > legend')) {
      const plain = [...label.childNodes].filter((child) => child.nodeType === Node.TEXT_NODE || child.classList?.contains('search-marked'))
        .map((child) => child.textContent).join('');
      markText(label, marks.get(plain) || null);
    }
    let back = frame.querySelector(':scope > .search-back');
    if (searching && !back) frame.querySelector('.page-header').after(back = backButton(chain));
    if (!searching && back) back.remove();
    if (back) back.textContent = text('Search.ShowInTree', 'Show in its tree');
  }
  // A search that found nothing says so where the pages would be.
  const label = windowComponent && searching ? findComponent(windowComponent, EMPTY_RESULT) : null;
  const empty = label && label.visible && label.model?.visibility !== false ? label.model?.title || '' : '';
  let info = pagesHost.querySelector(':scope > .search-empty');
  if (empty && !info) pagesHost.prepend(info = element('div', 'search-empty', { role: 'status' }));
  if (info) info.textContent = empty;
  if (!empty) info?.remove();
  pagesHost.querySelector(':scope > .page-empty')?.toggleAttribute('hidden', Boolean(empty));
}

// --- Index regeneration -----------------------------------------------------

// While an action is pending the library may be writing the search index
// (an index older than its pages): the host tells how far, and the strip
// shows it, without waiting for the action.
export function watchIndexing() {
  let stopped = false;
  const box = $('search-progress');
  const poll = async () => {
    if (stopped) return;
    const progress = await ask('progress').catch(() => null);
    if (stopped) return;
    if (progress?.indexing) {
      box.hidden = false;
      const node = String(progress.node || '').split('\\').pop();
      $('search-progress-text').textContent = text('Search.IndexingNode', 'Indexing /p1 (/p2 of /p3)', node, progress.visited, progress.total);
      const bar = $('search-progress-bar');
      bar.max = progress.total;
      bar.value = progress.visited;
      bar.setAttribute('aria-label', text('Search.Indexing', 'Writing the search index'));
    }
    timer = setTimeout(poll, PROGRESS_POLL_MS);
  };
  let timer = setTimeout(poll, PROGRESS_POLL_MS);
  return () => {
    stopped = true;
    clearTimeout(timer);
    box.hidden = true;
  };
}
