// The window as a whole, drawn from each answer: the trees, pages,
// toolbar, search strip, option dialogs and light document, with
// the questions an action raises and the window's keys. app.js loads it
// beside the first answer and draws every answer through it.
import { ask } from './api.js';
import { element, reconcile, signature } from './patch.js';
import { renderOptionDialogs } from './optiondialogs.js';
import { forgetChanges, hasChanges, renderPages } from './pages.js';
import { renderTrees } from './tree.js';
import { installDivider } from './divider.js';
import { installSearch, renderSearch, renderSearchResult, watchIndexing } from './search.js';
import { applyStaticTexts, setTexts, text } from './texts.js';

const $ = (id) => document.getElementById(id);
// The window's actions (app.js) and the answer drawn last.
let actions = null;
let lastAnswer = null;

function toolbarOf(component) {
  if (component.buttons) return component;
  for (const child of component.children) {
    const found = toolbarOf(child);
    if (found) return found;
  }
  return null;
}

function chainTo(component, target, chain = '') {
  if (component === target) return chain;
  for (const child of component.children) {
    const found = chainTo(child, target, chain ? `${chain}/${child.name}` : child.name);
    if (found !== null) return found;
  }
  return null;
}

function renderToolbar(windowComponent) {
  const toolbar = toolbarOf(windowComponent);
  const chain = toolbar ? chainTo(windowComponent, toolbar) : '';
  // Apply has something to do only while a change is pending.
  const idle = !hasChanges();
  reconcile($('toolbar'), (toolbar?.buttons || []).map((name) => ({
    key: name, kind: 'button', sig: signature({ name, chain, disabled: name === 'Apply' && idle }),
    create: () => {
      const button = element('button', '', { type: 'button' });
      button.addEventListener('click', async () => {
        const key = button.dataset.key;
        const answer = await actions.event({ component: chain, event: key, items: [key] });
        // What was applied, reset or closed is no longer a pending change.
        if (answer && answer.status >= 0 && ['Apply', 'Ok', 'Reset', 'Close'].includes(key)) {
          forgetChanges();
          actions.redraw();
        }
      });
      return button;
    },
    update: (button) => {
      button.textContent = text(`Window.Button.${name}`, name === 'Ok' ? 'OK' : name);
      button.disabled = name === 'Apply' && idle;
    },
  })));
}

// While the session is recorded, a checkpoint keeps what the window shows
// for the replay to compare: a button beside the window's own, and F9.
function renderCheckpoint(recording) {
  let button = $('checkpoint');
  if (!button) {
    button = element('button', '', { type: 'button', id: 'checkpoint' });
    button.textContent = 'Checkpoint';
    button.addEventListener('click', () => actions.checkpoint());
    $('toolbar').after(button);
  }
  button.hidden = !recording;
}

function onCheckpointKey(event) {
  if (event.key === 'F9' && lastAnswer?.recording && lastAnswer.open) {
    event.preventDefault();
    actions.checkpoint();
  }
}

// The light document the host keeps the window in: its frame with its title
// and its viewer's area, beside the window.
function renderLightDocument(document_) {
  const frame = $('light-document');
  frame.hidden = !document_;
  document.body.dataset.lightDocument = String(Boolean(document_));
  if (!document_) return;
  $('light-document-title').textContent = document_.title;
  const viewer = $('light-document-viewer');
  viewer.setAttribute('aria-label', document_.viewer ? document_.viewer.name : 'No viewer');
  viewer.textContent = document_.viewer ? `${document_.viewer.width} x ${document_.viewer.height}` : '';
}

// Draws `answer` whole (what did not change stays as it is).
export function renderWindow(answer) {
  lastAnswer = answer;
  setTexts(answer.texts);
  applyStaticTexts();
  const open = answer.open && answer.snapshot;
  const wasOpen = !$('dialog').hidden;
  $('dialog').hidden = !open;
  $('closed').hidden = Boolean(open);
  if (!open) {
    // The window has ended, as a desktop dialog does: none of its controls stay.
    for (const id of ['tabs', 'trees', 'pages', 'toolbar']) $(id).replaceChildren();
    if (wasOpen) $('reopen').focus();
  } else {
    const { component, view, controls } = answer.snapshot;
    $('dialog-title').textContent = component.properties?.Title || text('Window.Title', 'Preferences');
    renderTrees(component, $('tabs'), $('trees'), actions);
    renderPages(component, view, controls, $('pages'), actions);
    renderToolbar(component);
  }
  renderSearch(open ? answer.snapshot.component : null, open ? answer.snapshot.view : null);
  if (open) renderSearchResult(answer.snapshot.component, answer.snapshot.view, $('pages'));
  renderCheckpoint(Boolean(open && answer.recording));
  renderOptionDialogs(open ? answer.snapshot.dialogs : [], $('option-dialogs'), $('dialog'), actions);
  renderLightDocument(open ? answer.snapshot.lightDocument : null);
  document.body.dataset.revision = String(answer.revision);
}

// A notification window of the application waits on the host while the
// action that raised it is pending: it is shown here and answered.
const ANSWERS = { cancel: 1, no: 2, yes: 3 };
let asking = false;

async function showQuestion() {
  if (asking) return;
  const question = await ask('question').catch(() => null);
  if (!question) return;
  asking = true;
  $('question-title').textContent = question.title || text('Window.Question', 'Question');
  $('question-message').textContent = question.message || '';
  const buttons = question.kind === 'confirmation'
    ? [[text('Window.Answer.Yes', 'Yes'), ANSWERS.yes], [text('Window.Answer.No', 'No'), ANSWERS.no]]
    : [[text('Window.Answer.Ok', 'OK'), ANSWERS.yes]];
  $('question-buttons').replaceChildren(...buttons.map(([text, code]) => {
    const button = element('button', '', { type: 'button' });
    button.textContent = text;
    button.addEventListener('click', async () => {
      $('question').hidden = true;
      asking = false;
      await ask('answer', { answer: code });
    });
    return button;
  }));
  $('question').hidden = false;
  $('question-buttons').querySelector('button').focus();
}

// While an action waits on the host: the question it may raise, and the
// search index it may be writing. Returns what ends the watch.
export function watchAction() {
  const watch = setInterval(showQuestion, 250);
  const indexing = watchIndexing();
  return () => {
    clearInterval(watch);
    indexing();
  };
}

// Escape presses Close and Enter OK, as in a desktop dialog, unless a
// question, the file chooser or an option dialog is on top of the window.
function onWindowKey(event) {
  const above = ['question', 'chooser', 'option-dialogs'].some((id) => !$(id).hidden);
  // A key pressed in a dialog above the window (which may have closed itself) is that dialog's.
  const inWindow = event.target === document.body || $('dialog').contains(event.target);
  if (event.defaultPrevented || $('dialog').hidden || above || !inWindow) return;
  // Enter presses OK where the key has no use of its own: outside fields,
  // buttons, the trees and the tabs.
  const own = event.target.closest?.('input, select, textarea, button, a, [role=treeitem], [role=tab], [role=listbox], [role=separator]');
  const key = { Escape: 'Close', Enter: own ? null : 'Ok' }[event.key];
  const button = key && [...$('toolbar').querySelectorAll('button')].find((candidate) => candidate.dataset.key === key);
  if (button) { event.preventDefault(); button.click(); }
}

// Takes the window's actions (app.js) and installs what the window's own
// parts and keys need.
export function installWindow(windowActions) {
  actions = windowActions;
  installDivider($('divider'), $('tree-pane'));
  installSearch(actions);
  $('reopen').addEventListener('click', () => actions.open());
  document.addEventListener('keydown', onCheckpointKey);
  document.addEventListener('keydown', onWindowKey);
}
