// The Preferences window in the browser. The window's first answer is asked
// at once and its trees drawn as soon as it comes, while the rest of the
// window (windowView.js: pages, toolbar, search strip, dialogs) still loads;
// from then on every answer is drawn whole through it. Each answer carries
// what changed of the snapshot (answerModel.js keeps it whole), and only the
// nodes whose data changed are patched.
import { call } from './api.js';
import { baseRevision, takeAnswer } from './answerModel.js';
import { renderTrees } from './tree.js';
import { applyStaticTexts, setTexts, text } from './texts.js';

const $ = (id) => document.getElementById(id);
let lastAnswer = null;
let view = null;

function showMessages(answer) {
  const box = $('messages');
  const lines = answer.messages || [];
  box.hidden = !lines.length;
  box.classList.toggle('error', answer.status < 0);
  box.textContent = lines.join('\n');
}

// The answer as the page draws it: the whole model, patched from the
// revision the page holds; an answer it cannot apply (it patches a revision
// the page missed) is followed by a request for the whole model.
function wholeAnswer(answer) {
  try {
    return takeAnswer(answer);
  } catch {
    return null;
  }
}

// What the window shows before the rest of it has loaded: its texts, title
// and trees. The revision is left for the whole drawing, which follows.
function drawTrees(answer) {
  setTexts(answer.texts);
  applyStaticTexts();
  if (!answer.open || !answer.snapshot) return;
  const { component } = answer.snapshot;
  $('dialog-title').textContent = component.properties?.Title || text('Window.Title', 'Preferences');
  renderTrees(component, $('tabs'), $('trees'), actions);
}

async function act(route, body) {
  const watching = viewLoaded.then((loaded) => loaded.watchAction());
  try {
    const sent = await call(route, body && (() => ({ ...body, base: baseRevision() })));
    const answer = wholeAnswer(sent) || wholeAnswer(await call('snapshot'));
    if (!view) drawTrees(answer);
    lastAnswer = answer;
    (await viewLoaded).renderWindow(answer);
    showMessages(answer);
    return answer;
  } catch (error) {
    showMessages({ status: -1, messages: [text('Window.Unreachable', 'The host does not answer: /p1', String(error.message || error))] });
    return null;
  } finally {
    watching.then((stop) => stop(), () => undefined);
  }
}

const actions = {
  event: (event) => act('event', event),
  expand: (component, expanded) => act('expand', { component, expanded }),
  dialog: (input) => act('dialog', input),
  checkpoint: () => act('checkpoint', {}),
  open: () => act('open', {}),
  // Draws the last answer again after a change that is the page's own (the tab shown).
  redraw: () => lastAnswer && view?.renderWindow(lastAnswer),
};

// The rest of the window's modules: fetched at once when this module runs
// (the page's head fetches only those the trees are drawn with), rather than
// one import level after another as windowView.js's imports are found.
const WINDOW_MODULES = ['windowView.js', 'optiondialogs.js', 'pages.js', 'search.js', 'divider.js', 'controls.js',
  'lock.js', 'olderpage.js', 'windowTexts.js', 'chooser.js', 'controls/choices.js', 'controls/fit.js',
  'controls/numbers.js', 'controls/texts.js'];
for (const module of WINDOW_MODULES)
  document.head.append(Object.assign(document.createElement('link'), { rel: 'modulepreload', href: `/${module}` }));

const viewLoaded = import('./windowView.js').then((loaded) => {
  view = loaded;
  loaded.installWindow(actions);
  return loaded;
});
act('snapshot');
