// The window in each language of the sample: every page drawn with its
// language's texts, the trees, titles and labels translated, the label
// column straight, a refused value told in the language, and what the host
// tells of an unknown language, path or installation.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  answered, artifacts, expandAllNodes, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, runHost, sampleCatalogs,
  selectTab, showPage, typeInto,
} from './host.js';

const LANGUAGES = ['English', 'French', 'German'];
// The hosts of these tests keep their logs here, as in a user's state folder.
process.env.XDG_STATE_HOME = freshFolder('state');
const hostLog = path.join(process.env.XDG_STATE_HOME, 'kel-prefs-frame', 'prefs-frame.log');
const adminLevel = path.join(process.env.KEL_SAMPLE_ROOT, 'admin', 'level1');
const catalogFolder = path.join(process.env.KEL_SAMPLE_ROOT, 'application', 'resources', 'msgcatalog');

// The entries of every message catalog of one language: catalog -> key -> text.
function catalogsOf(language) {
  const catalogs = {};
  for (const file of readdirSync(path.join(catalogFolder, language)).filter((name) => name.endsWith('.KELNls'))) {
    const entries = {};
    for (const line of readFileSync(path.join(catalogFolder, language, file), 'utf8').split('\n')) {
      const found = /^\s*([^\s=/][^\s=]*)\s*=\s*"((?:[^"\\]|\\.)*)"\s*;/.exec(line);
      if (found) entries[found[1]] = found[2].replace(/\\(.)/g, '$1');
    }
    catalogs[file.replace(/\.KELNls$/, '')] = entries;
  }
  return catalogs;
}
const CATALOGS = Object.fromEntries(LANGUAGES.map((language) => [language, catalogsOf(language)]));
const messageOf = (language, catalog, key) => CATALOGS[language][catalog]?.[key] ?? CATALOGS.English[catalog]?.[key];

// English texts that the language's catalogs translate (and that are not
// also a text of that language): none of them may be drawn, nor may a text
// start with one (a tool tip's prefix).
function untranslatedEnglish(language) {
  if (language === 'English') return [];
  const own = new Set(Object.values(CATALOGS[language]).flatMap((entries) => Object.values(entries)));
  const english = new Set();
  for (const [catalog, entries] of Object.entries(CATALOGS.English))
    for (const [key, text] of Object.entries(entries)) {
      const translated = CATALOGS[language][catalog]?.[key];
      if (translated !== undefined && translated !== text && !own.has(text)) english.add(text);
    }
  return [...english];
}

function isEnglishOf(text, english) {
  return english.some((phrase) => {
    const fixed = phrase.split(/\/p\d/)[0];
    return text === phrase || (fixed.length >= 12 && text.startsWith(fixed));
  });
}

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const openIn = (language, options = []) =>
  openWindowOn(browser, freshFolder('settings'), { options: ['--language', language, ...options] });

// Every text the window draws: tabs, tree nodes, titles, labels, tool tips,
// options, buttons and the dialogs' texts, each with what it is.
const drawnTexts = (page) => page.evaluate(() => {
  const texts = [];
  const add = (kind, node, text) => { if (text && text.trim()) texts.push({ kind, text: text.trim() }); };
  const each = (selector, kind, read = (node) => node.textContent) =>
    document.querySelectorAll(selector).forEach((node) => add(kind, node, read(node)));
  each('[role=tab]', 'tab');
  each('[role=treeitem] > .row .text', 'tree node');
  each('#dialog-title', 'window title');
  each('.page-title', 'page title');
  each('.group > legend', 'group title');
  each('.item > .label', 'label');
  each('#pages [title], [role=tree] [title]', 'tool tip', (node) => node.title);
  each('#pages [aria-label]', 'name', (node) => node.getAttribute('aria-label'));
  each('#pages option', 'option');
  each('#pages label:not(.label), #pages .field-label', 'text');
  each('button', 'button');
  each('.page-empty, .closed p, .chooser .dialog-title', 'dialog text');
  each('.option-dialog .dialog-title, .option-dialog .option-label, .option-dialog .option-choice', 'dialog text');
  return texts;
});

// The window's snapshot, as the host sends it.
const snapshotOf = (page) => page.evaluate(async () => {
  const response = await fetch('/api/snapshot', { headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token') } });
  return response.json();
});

const TITLED = new Set(['KELCAfrPreferencePage', 'KELAfrPrefItemGroup', 'KELAfrPrefItem']);

// The title each shown page, group and item must have: the message
// "<name>.Title" of its resource file (the nearest one above it).
function expectedTitles(component, language, resource = '', found = []) {
  if (!component.visible || component.model?.visibility === false) return found;
  const model = component.model || {};
  const catalog = model.resource || resource;
  if (TITLED.has(model.class) && catalog) {
    const title = messageOf(language, catalog, `${model.name}.Title`);
    if (title !== undefined) found.push({ what: `${catalog}/${model.name}.Title`, title });
  }
  for (const child of component.children || []) expectedTitles(child, language, catalog, found);
  return found;
}

async function expandAllPages(page) {
  for (;;) {
    const closed = page.locator('.page[data-expanded=false] > .page-header');
    if (!(await closed.count())) return;
    const mark = await revisionOf(page);
    await closed.first().click();
    await answered(page, mark);
  }
}

// Each node of both trees in turn, with every page of it expanded: what is
// drawn that is not the language's text.
async function wrongTextsOfEveryPage(page, language) {
  const english = untranslatedEnglish(language);
  const failures = [];
  const treeCatalogs = ['KELCMainPreferencesTree', 'KELCAllPreferencesTree'];
  for (const tab of [0, 1]) {
    await selectTab(page, tab);
    const tree = page.locator('[role=tree]').nth(tab);
    await expandAllNodes(tree);
    const names = await tree.locator('[role=treeitem]').evaluateAll((items) => items.map((item) => item.dataset.name));
    for (const name of names) {
      const row = tree.locator(`[role=treeitem][data-name="${name}"] > .row`).first();
      const shown = (await row.locator('.text').textContent()).trim();
      const display = messageOf(language, treeCatalogs[tab], `${name}.Display`);
      if (display !== undefined && shown !== display) failures.push(`tree node ${name}: "${shown}", the catalog has "${display}"`);
      const mark = await revisionOf(page);
      await row.click();
      await answered(page, mark).catch(() => undefined);
      await expandAllPages(page);
      const texts = await drawnTexts(page);
      for (const { kind, text } of texts)
        if (isEnglishOf(text, english)) failures.push(`${name}: ${kind} "${text}" is English where the catalog has a translation`);
      const drawn = new Set(texts.map(({ text }) => text));
      const answer = await snapshotOf(page);
      for (const { what, title } of expectedTitles(answer.snapshot.component, language))
        if (!drawn.has(title.trim())) failures.push(`${name}: "${title}" (${what}) is not drawn`);
    }
  }
  // The Reset and Dump dialogs, opened from the toolbar and cancelled.
  for (const button of ['Reset', 'Dump']) {
    const mark = await revisionOf(page);
    await page.locator('.toolbar button').nth(['Apply', 'Ok', 'Close', 'Reset', 'Dump'].indexOf(button)).click();
    await answered(page, mark);
    const dialog = page.locator('.option-dialog').first();
    await dialog.waitFor();
    for (const { kind, text } of await drawnTexts(page))
      if (isEnglishOf(text, english)) failures.push(`${button} dialog: ${kind} "${text}" is English where the catalog has a translation`);
    const title = messageOf(language, 'MePreferences', `${button === 'Reset' ? 'Reset' : 'Dump'}Options.Title`);
    if ((await dialog.locator('.dialog-title').textContent()).trim() !== title.trim())
      failures.push(`${button} dialog: the title is not "${title}"`);
    const closing = await revisionOf(page);
    await dialog.locator('button[data-value="16"]').click();
    await answered(page, closing);
  }
  return [...new Set(failures)];
}

describe('every page in each language', () => {
  for (const language of LANGUAGES) {
    test(`every node and page of both trees draws the ${language} catalogs' texts`, async () => {
      const { host, page } = await openIn(language);
      try {
        const failures = await wrongTextsOfEveryPage(page, language);
        assert.deepEqual(failures, [], `${language}:\n${failures.join('\n')}`);
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
});

// What each language shows of the General page and its trees.
const EXPECTED = {
  English: {
    page: 'General', item: 'Undo levels', nodes: { Profile: 'Profile', General: 'General', General2: 'Search and Navigation' },
    documents: 'Documents', group: 'Folders and templates', apply: 'Apply',
    refused: '500 is above the maximum, 100.',
  },
  French: {
    page: 'Général', item: "Niveaux d'annulation", nodes: { Profile: 'Profil', General: 'Général', General2: 'Recherche et navigation' },
    documents: 'Documents', group: 'Dossiers et modèles', apply: 'Appliquer',
    refused: '500 est supérieur au maximum, 100.',
  },
  German: {
    page: 'Allgemein', item: 'Rückgängig-Schritte', nodes: { Profile: 'Profil', General: 'Allgemein', General2: 'Suche und Navigation' },
    documents: 'Dokumente', group: 'Ordner und Vorlagen', apply: 'Übernehmen',
    refused: '500 liegt über dem Maximum, 100.',
  },
};

async function labelColumn(shownPage) {
  return shownPage.locator('.item > .label').evaluateAll((nodes) => nodes.map((label) => ({
    text: label.textContent, width: label.getBoundingClientRect().width, needed: label.scrollWidth,
    field: label.nextElementSibling?.getBoundingClientRect().left,
  })));
}

describe('the window in French and German', () => {
  for (const language of LANGUAGES) {
    const expected = EXPECTED[language];
    test(`${language}: the trees, the page and group titles, the labels in one column, and a refused value told`, async () => {
      const { host, page } = await openIn(language);
      try {
        for (const [name, text] of Object.entries(expected.nodes))
          assert.equal((await page.locator(`[role=treeitem][data-name="${name}"] > .row .text`).first().textContent()).trim(), text);
        assert.equal(await page.locator('.toolbar button').first().textContent(), expected.apply);
        const general = await showPage(page, { tab: 0, node: 'General', title: expected.page });
        const labels = await labelColumn(general);
        assert.ok(labels.some((label) => label.text === expected.item), `labels: ${JSON.stringify(labels)}`);
        assert.equal(new Set(labels.map((label) => label.width)).size, 1, `one label width: ${JSON.stringify(labels)}`);
        assert.equal(new Set(labels.map((label) => label.field)).size, 1, `the fields start in one column: ${JSON.stringify(labels)}`);
        const column = labels[0].width;
        for (const label of labels) assert.ok(label.needed <= column + 1, `"${label.text}" is cut: ${label.needed} > ${column}`);
        assert.ok(labels.some((label) => label.needed >= column - 12), `the column is the widest label's: ${JSON.stringify(labels)}`);
        await page.screenshot({ path: path.join(artifacts, `language-General-${language}.png`) });

        const field = itemOf(general, expected.item).locator('input.number-field');
        await field.fill('500');
        const mark = await revisionOf(page);
        await field.press('Enter');
        await answered(page, mark);
        const refusal = itemOf(general, expected.item).locator('.refusal');
        assert.equal(await refusal.isVisible(), true, 'the refusal is shown beside the field');
        assert.equal((await refusal.textContent()).trim(), expected.refused);

        const documents = await showPage(page, { tab: 0, node: 'General', title: expected.documents });
        assert.ok((await documents.locator('.group > legend').allTextContents()).includes(expected.group));
      } finally {
        await page.close();
        await host.stop();
      }
    });
  }
});

describe('locks and refusals in French', () => {
  test("a locked setting's tool tip tells its origin in French; an event on its disabled control goes to the log only", async () => {
    const { host, page } = await openIn('French', ['--reference', adminLevel, '--verbose']);
    try {
      const general = await showPage(page, { tab: 0, node: 'General', title: EXPECTED.French.page });
      const lock = itemOf(general, 'Intervalle de sauvegarde automatique (min)').locator('button.lock');
      assert.equal(await lock.getAttribute('title'), `Origine de la valeur : verrouillée par le niveau d'administration 1 : ${adminLevel}`);
      assert.equal(await lock.getAttribute('aria-label'), "Verrouillé par l'administrateur: AutoSaveInterval");
      const answer = await page.evaluate(async () => {
        const headers = { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token'), 'Content-Type': 'application/json' };
        const { snapshot } = await (await fetch('/api/snapshot', { headers })).json();
        const [, control] = Object.entries(snapshot.controls).find(([chain]) => chain.endsWith('/AutoSaveInterval'));
        const response = await fetch('/api/event', {
          method: 'POST', headers, body: JSON.stringify({ window: control.instance, component: 'ControlFrom/IntControlAutoSaveInterval',
            event: 'ValueChanged', items: ['SpinnerAutoSaveInterval'], value: '60' }),
        });
        return response.json();
      });
      assert.ok(answer.status < 0, 'the disabled control takes no event');
      assert.deepEqual(answer.messages, [], 'the refusal is no message for the user');
      assert.ok(existsSync(hostLog), 'the host keeps its log in the state folder');
      assert.match(readFileSync(hostLog, 'utf8'), /IntControlAutoSaveInterval" is disabled and takes no event/);
      assert.match(host.output.stderr, /prefs-frame: event .*IntControlAutoSaveInterval" is disabled/, 'verbose, the log is on standard error');
    } finally {
      await page.close();
      await host.stop();
    }
  });
});

describe('the host tells', () => {
  const settings = () => ['--settings', freshFolder('settings')];
  test('of a language no catalog holds, listing the languages there are', () => {
    const run = runHost([...settings(), '--language', 'Klingon', 'snapshot']);
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stderr, /no catalog is in the language "Klingon" \(the catalogs hold English, French, German\); its texts are shown in English/);
    assert.equal(JSON.parse(run.stdout).texts['Window.Button.Apply'], 'Apply');
  });
  test('of a path the trees do not have, and opens the default page', () => {
    const run = runHost([...settings(), '--path', 'MainPreferences\\Nowhere', 'snapshot']);
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stderr, /the trees have no node "MainPreferences\\Nowhere" \(--path\); the window opens on its default page/);
    assert.equal(JSON.parse(run.stdout).open, true);
  });
  test('of a root that holds no installation, and exits', () => {
    const run = spawnSync(process.env.PREFS_FRAME, ['--root', freshFolder('empty-root'), ...settings(), 'snapshot'],
      { encoding: 'utf8', timeout: 60000 });
    assert.equal(run.status, 2);
    assert.match(run.stderr, /--root ".*" holds no installation: it has no resources folder/);
    assert.doesNotMatch(run.stderr, /status -?\d+/);
  });
  test('in the language chosen when the host knows it, else in English', () => {
    const nowhere = ['--path', 'MainPreferences\\Nowhere', 'snapshot'];
    // null: a root of its own that holds no installation, instead of the sample.
    const cases = [
      ['French', nowhere, 0, /prefs-frame: les arbres n'ont pas de nœud « MainPreferences\\Nowhere » \(--path\) ; la fenêtre s'ouvre sur sa page par défaut\n/],
      ['German', nowhere, 0, /prefs-frame: die Bäume haben keinen Knoten „MainPreferences\\Nowhere“ \(--path\); das Fenster öffnet sich auf seiner Standardseite\n/],
      ['Klingon', nowhere, 0, /prefs-frame: the trees have no node "MainPreferences\\Nowhere" \(--path\)/],
      ['French', null, 2, /prefs-frame: --root « .* » ne contient pas d'installation : il n'a pas de dossier resources/],
      ['German', null, 2, /prefs-frame: --root „.*“ enthält keine Installation: es hat keinen Ordner resources/],
      ['French', ['--bogus', 'snapshot'], 2, /prefs-frame: option inconnue « --bogus » ; voir --help/],
    ];
    for (const [language, args, status, notice] of cases) {
      const chosen = [...settings(), '--language', language];
      const run = args
        ? runHost([...chosen, ...args])
        : spawnSync(process.env.PREFS_FRAME, ['--root', freshFolder('empty-root'), ...chosen, 'snapshot'],
          { encoding: 'utf8', timeout: 60000 });
      const what = `${language} ${args ? args.join(' ') : 'an empty --root'}`;
      assert.equal(run.status, status, `${what}: ${run.stderr}`);
      assert.match(run.stderr, notice, what);
      assert.doesNotMatch(run.stderr, language === 'Klingon' ? /les arbres|die Bäume/ : /the trees have no node|holds no installation/, what);
    }
  });
});

describe('a failed script in French', () => {
  // An installation of its own: a page whose item a script checks, and the
  // script, which fails at line 3 of its library.
  const installation = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'scripts');
  test('is told beside its field naming the item and the line; the engine text goes to the log, nothing to stdout', async () => {
    const { host, page } = await openWindowOn(browser, freshFolder('settings'), {
      root: installation,
      catalogs: [path.join(installation, 'resources', 'msgcatalog'), ...sampleCatalogs],
      options: ['--language', 'French', '--path', 'MainPreferences\\ScriptChecks'],
    });
    try {
      const shown = await showPage(page, { tab: 0, node: 'ScriptChecks', title: 'V\u00e9rifications par script' });
      const spacing = itemOf(shown, 'Espacement');
      await typeInto(page, spacing, '20');
      assert.equal(await itemOf(shown, 'Espacement').locator('.refusal').textContent(),
        "Le script qui v\u00e9rifie \u00ab Espacement \u00bb a \u00e9chou\u00e9 \u00e0 la ligne 3 de ScriptChecks : la valeur \u00ab 20 \u00bb n'a pas \u00e9t\u00e9 conserv\u00e9e.");
      assert.match(readFileSync(hostLog, 'utf8'), /Script error in library 'ScriptChecks', function 'checkSpacing', line 3: ReferenceError/);
      assert.deepEqual(host.output.stdout.trim().split('\n').filter((line) => !/the Preferences window is at/.test(line)), [],
        'the host prints nothing but its address on standard output');
    } finally {
      await page.close();
      await host.stop();
    }
  });
});
