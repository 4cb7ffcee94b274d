// What the user waits for in Chromium on the sample installation: a tree
// click until its answer is painted, and the first load until the trees are
// painted; p50 and p99 of each, and where a load's time goes. Beside each,
// the bare figure: the same page, files and answers (recorded in the run with
// the host, headers included) served from memory by a plain local server, so
// that only the browser's own work and a trivial server are left.
//
//   node bench/browser/clickToPaint.js [--clicks N] [--loads N] [--web FOLDER]
//
// PREFS_FRAME names the host (default: build/rel, else build/test); the test
// rig's packages come from tests/e2e (npm ci there once).
import { existsSync } from 'node:fs';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const clicks = Number(option('clicks', 100));
const loads = Number(option('loads', 20));
// Another copy of the page (an older one, to compare with), served by the same host.
const web = option('web', null);
process.env.PREFS_FRAME ||= ['rel', 'test'].map((build) => `${root}/build/${build}/apps/prefs-frame/prefs-frame`).find(existsSync);
process.env.KEL_SAMPLE_ROOT ||= `${root}/sample`;
const { freshFolder, openBrowser, startHost } = await import(`${root}/tests/e2e/host.js`);

// A wait of the page that never ends would hang the run: each gives up after this.
const WAIT_MS = 15000;

const percentile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};
const figures = (values) => `p50 ${percentile(values, 0.5).toFixed(1)} ms  p99 ${percentile(values, 0.99).toFixed(1)} ms  min ${Math.min(...values).toFixed(1)} ms`;

// Runs in the page before its own scripts: notes when the trees are first
// drawn, when the frame showing them has been painted, and when the whole
// window has been drawn (its first revision).
function watchTrees() {
  const seen = {};
  window.kelLoad = seen;
  const look = () => {
    if (seen.whole === undefined && document.body?.dataset.revision) seen.whole = performance.now();
    if (seen.drawn !== undefined || !document.querySelector('[role=tree] [role=treeitem]')) return;
    seen.drawn = performance.now();
    requestAnimationFrame(() => setTimeout(() => { seen.painted = performance.now(); }));
  };
  new MutationObserver(look).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-revision'] });
}

// Milliseconds from the click on the node's row to the first frame painted
// after the page drew the answer (its revision changed).
function clickToPaint(page, node) {
  return page.evaluate(({ name, wait }) => new Promise((resolve, reject) => {
    const before = document.body.dataset.revision;
    const row = document.querySelector(`[role=treeitem][data-name="${name}"] > .row`);
    if (!row) return reject(new Error(`no node ${name} to click`));
    const start = performance.now();
    const late = setTimeout(() => reject(new Error(`the click on ${name} was not drawn in ${wait} ms`)), wait);
    const drawn = new MutationObserver(() => {
      if (document.body.dataset.revision === before) return;
      drawn.disconnect();
      requestAnimationFrame(() => setTimeout(() => { clearTimeout(late); resolve(performance.now() - start); }));
    });
    drawn.observe(document.body, { attributes: true, attributeFilter: ['data-revision'] });
    row.click();
  }), { name: node, wait: WAIT_MS });
}

// The milestones of one load, in milliseconds from the start of its
// navigation: the page's HTML received, the last module received, the
// page's module run (DOMContentLoaded), the first snapshot asked and answered, the
// trees drawn and the frame showing them painted, the whole window drawn.
async function loadToPaint(page, url) {
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.kelLoad?.painted !== undefined && window.kelLoad.whole !== undefined, null,
    { timeout: WAIT_MS, polling: 20 });
  return page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const files = performance.getEntriesByType('resource');
    const modules = files.filter((entry) => entry.name.endsWith('.js'));
    const snapshot = files.find((entry) => entry.name.endsWith('/api/snapshot'));
    return {
      html: navigation.responseEnd,
      modules: Math.max(...modules.map((entry) => entry.responseEnd)),
      run: navigation.domContentLoadedEventStart,
      asked: snapshot ? snapshot.startTime : NaN,
      answered: snapshot ? snapshot.responseEnd : NaN,
      drawn: window.kelLoad.drawn,
      painted: window.kelLoad.painted,
      window: window.kelLoad.whole,
    };
  });
}

// The two nodes clicked in turn: the first tree's first two rows.
async function twoNodes(page) {
  const names = await page.locator('[role=tree]').first().locator('[role=treeitem]').evaluateAll((items) => items.map((item) => item.dataset.name));
  if (names.length < 2) throw new Error('the first tree shows fewer than two nodes');
  return names.slice(0, 2);
}

// Keeps every answer the page receives from the host, in order: its path,
// status, headers and body.
function recordAnswers(page) {
  const recorded = [];
  const pending = [];
  page.on('response', (response) => {
    const kept = response.body().then((body) => ({
      path: new URL(response.url()).pathname, status: response.status(), headers: response.headers(), body,
    }), () => null);
    pending.push(kept);
  });
  return {
    // What came since the last take, in the order the page asked for it.
    take: async () => {
      const taken = (await Promise.all(pending.splice(0))).filter(Boolean);
      recorded.push(...taken);
      return recorded.splice(0);
    },
  };
}

// A plain local server answering what the host answered: each file with its
// recorded headers and body (compressed once here when the host sent it
// compressed), the window's routes with the recorded answers in turn.
async function bareServer(files, answers) {
  const sent = new Map(files.map((file) => {
    const headers = { ...file.headers };
    delete headers['content-length'];
    delete headers['transfer-encoding'];
    delete headers.connection;
    delete headers['keep-alive'];
    delete headers['set-cookie'];
    const body = headers['content-encoding'] === 'gzip' ? gzipSync(file.body) : file.body;
    return [file.path, { status: file.status, headers, body }];
  }));
  let next = 0;
  const server = createServer((request, response) => {
    const route = new URL(request.url, 'http://127.0.0.1').pathname;
    const kept = /^\/api\/(snapshot|event)$/.test(route)
      ? answers[Math.min(next++, answers.length - 1)]
      : sent.get(route);
    if (!kept) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(kept.status, { ...kept.headers, 'content-length': kept.body.length });
    response.end(kept.body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/?token=bare`,
    rewind: () => { next = 0; },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

const milestone = (loadsOf, name) => percentile(loadsOf.map((load) => load[name]), 0.5).toFixed(1).padStart(7);
function printLoads(label, loadsOf) {
  const names = ['html', 'modules', 'run', 'asked', 'answered', 'drawn', 'painted', 'window'];
  console.log(`    ${label.padEnd(6)}${names.map((name) => milestone(loadsOf, name)).join(' ')}`);
}

const host = startHost(freshFolder('bench-settings'), { serveOptions: web ? ['--web', path.resolve(web)] : [] });
const browser = await openBrowser();
let bare = null;
try {
  const url = await host.url;
  const page = await browser.newPage();
  await page.addInitScript(watchTrees);
  const recorder = recordAnswers(page);
  const nodes = await loadToPaint(page, url).then(() => twoNodes(page));
  await recorder.take();

  // One load and the clicks after it, recorded for the bare server.
  await loadToPaint(page, url);
  const clickTimes = [];
  for (let i = 0; i < clicks; i += 1) clickTimes.push(await clickToPaint(page, nodes[(i + 1) % 2]));
  const recorded = await recorder.take();
  const isAnswer = (entry) => /^\/api\/(snapshot|event)$/.test(entry.path);
  const answers = recorded.filter(isAnswer);
  const files = recorded.filter((entry) => !isAnswer(entry) && entry.path.startsWith('/'));
  bare = await bareServer(files, answers);

  // The loads of the host and of the bare server in turn, so that both see the same machine.
  const hostLoads = [];
  const bareLoads = [];
  for (let i = 0; i < loads; i += 1) {
    hostLoads.push(await loadToPaint(page, url));
    bare.rewind();
    bareLoads.push(await loadToPaint(page, bare.url));
  }
  bare.rewind();
  await loadToPaint(page, bare.url);
  const bareClicks = [];
  for (let i = 0; i < clicks; i += 1) bareClicks.push(await clickToPaint(page, nodes[(i + 1) % 2]));

  const answerBytes = answers.slice(1).map((answer) => answer.body.length);
  console.log(`Sample installation, ${clicks} clicks on ${nodes.join(' / ')}, ${loads} loads (Chromium, headless)`);
  console.log(`  click -> painted     host   ${figures(clickTimes)}`);
  console.log(`                       bare   ${figures(bareClicks)}   (the same answers from memory)`);
  console.log(`  load -> trees painted host  ${figures(hostLoads.map((load) => load.painted))}`);
  console.log(`                       bare   ${figures(bareLoads.map((load) => load.painted))}   (the same files and answers from memory)`);
  console.log('  where a load goes, p50 of each milestone in ms from the navigation\'s start:');
  console.log('             html modules     run   asked answered  drawn painted  window');
  printLoads('host', hostLoads);
  printLoads('bare', bareLoads);
  console.log(`  click answers: median ${percentile(answerBytes, 0.5)} bytes, largest ${Math.max(...answerBytes)} bytes; first load ${answers[0].body.length} bytes and ${files.length} files`);
} finally {
  await bare?.close();
  await browser.close();
  await host.stop();
}
