// The choice controls end to end: an add-on page of the fixture installation
// (fixtures/choices) holds a combo, a radio group, a colour, the picture
// choosers, an image combo and a date; what the window sends is read back
// from the settings the host saves on Apply.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  answered, artifacts, freshFolder, openBrowser, openWindowOn, revisionOf, sampleCatalogs, settingsOnDisk, showPage, startHost,
} from './host.js';

const fixture = path.join(path.dirname(fileURLToPath(import.meta.url)), 'fixtures', 'choices', 'resources');
const SETTINGS_FILE = 'ChoiceControlsSettings.json';

// The sample's window and pages, with the fixture's catalogs after them: its
// add-on page makes the node "Choices" of the Main tree.
const catalogs = [...sampleCatalogs, `${fixture}/msgcatalog`];
const startChoicesHost = (settings, switches) => startHost(settings, {
  catalogs, options: ['--path', 'MainPreferences\\Choices', ...switches.flatMap((entry) => ['--switch', entry])],
});

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function openChoices(switches = [], settings = freshFolder('choices-settings')) {
  const host = startChoicesHost(settings, switches);
  const page = await browser.newPage();
  const events = [];
  page.on('request', (request) => {
    if (request.url().endsWith('/api/event')) events.push(JSON.parse(request.postData()));
  });
  await page.goto(await host.url);
  await page.waitForSelector('.item[aria-label="Grid style"]');
  const close = async () => { await page.close(); assert.equal(await host.stop(), 0, 'the host ends cleanly'); };
  return { page, settings, events, close };
}

const row = (page, title) => page.locator(`.item[aria-label="${title}"]`);

// Runs `action` and waits for the window to draw the answers of `count` events.
async function changing(page, action, count = 1) {
  const revision = await revisionOf(page);
  await action();
  await page.waitForFunction(([before, after]) => Number(document.body.dataset.revision) >= before + after, [revision, count]);
}

async function applied(page, settings) {
  await changing(page, () => page.locator('.toolbar button', { hasText: 'Apply' }).click());
  return JSON.parse(settingsOnDisk(settings)[SETTINGS_FILE] || '{"settings": {}}').settings;
}

const storedValues = (settings, name) => settings[name]?.values;

describe('the choice controls', () => {
  test('a combo lists its titles and the title chosen is written on Apply', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const combo = row(page, 'Grid style');
      assert.equal(await combo.locator('input[role=combobox]').inputValue(), 'Dots');
      await combo.locator('.choice-button').click();
      assert.deepEqual(await combo.locator('[role=option]').allTextContents(), ['Lines', 'Dots', 'Crosses']);
      await page.screenshot({ path: path.join(artifacts, 'choices-combo.png') });
      await changing(page, () => combo.locator('[role=option]', { hasText: 'Crosses' }).click());
      assert.equal(await combo.locator('input[role=combobox]').inputValue(), 'Crosses');
      assert.deepEqual(storedValues(await applied(page, settings), 'GridStyle'), [2]);

      // The setting keeps one of the options: a typed text that names none is
      // refused with its reason, the field keeps the last value, nothing is pending.
      await changing(page, async () => {
        await combo.locator('input[role=combobox]').fill('Squares');
        await combo.locator('input[role=combobox]').press('Enter');
      });
      assert.ok((await row(page, 'Grid style').locator('.refusal').textContent()).length > 0, 'the reason is shown');
      assert.equal(await row(page, 'Grid style').locator('input[role=combobox]').inputValue(), 'Crosses');
      assert.equal(await page.locator('.toolbar button', { hasText: 'Apply' }).isDisabled(), true, 'nothing to apply');
      assert.deepEqual(storedValues(JSON.parse(settingsOnDisk(settings)[SETTINGS_FILE]).settings, 'GridStyle'), [2]);
    } finally {
      await close();
    }
  });

  test('a text typed into a combo whose setting keeps any text is stored and shown again at the next start', async () => {
    const settings = freshFolder('choices-free-text');
    let { page, close } = await openChoices([], settings);
    try {
      const field = () => row(page, 'Sheet format').locator('input[role=combobox]');
      assert.equal(await field().inputValue(), 'A4');
      await changing(page, async () => {
        await field().fill('My own standard');
        await field().press('Enter');
      });
      assert.equal(await row(page, 'Sheet format').locator('.refusal').count(), 0, 'the text is taken');
      assert.equal((await applied(page, settings)).SheetFormat?.value, 'My own standard');
    } finally {
      await close();
    }
    ({ page, close } = await openChoices([], settings));
    try {
      assert.equal(await row(page, 'Sheet format').locator('input[role=combobox]').inputValue(), 'My own standard');
      // An option chosen from the list is stored as its text too.
      await row(page, 'Sheet format').locator('.choice-button').click();
      await changing(page, () => row(page, 'Sheet format').locator('[role=option]', { hasText: 'Letter' }).click());
      assert.equal((await applied(page, settings)).SheetFormat?.value, 'Letter');
    } finally {
      await close();
    }
  });

  test('the add-on page open at OK opens again at the next start, at the node its catalog places it', async () => {
    const settings = freshFolder('choices-remembered');
    const general = { tab: 0, node: 'General', title: 'General' };
    const addOn = { tab: 0, node: 'Choices', title: 'Choice controls' };
    let { host, page } = await openWindowOn(browser, settings, { catalogs });
    try {
      await showPage(page, general);
      await showPage(page, addOn);
      const mark = await revisionOf(page);
      await page.locator('.toolbar button', { hasText: 'OK' }).click();
      await answered(page, mark);
    } finally {
      await page.close();
      assert.equal(await host.stop(), 0);
    }
    ({ host, page } = await openWindowOn(browser, settings, { catalogs }));
    try {
      await page.waitForSelector('.page[aria-label="Choice controls"][data-expanded=true] .item');
      assert.deepEqual(await page.locator('[role=tree] [role=treeitem][aria-selected=true]').evaluateAll(
        (nodes) => nodes.map((node) => node.dataset.name)), ['Choices'], 'its node is selected');
    } finally {
      await page.close();
      assert.equal(await host.stop(), 0);
    }
  });

  test('with the non-editable switch a combo only selects among its titles', async () => {
    const { page, settings, close } = await openChoices(['MePref_Non_Editable_Combo=1']);
    try {
      const select = row(page, 'Grid style').locator('select');
      assert.deepEqual(await select.locator('option').allTextContents(), ['Lines', 'Dots', 'Crosses']);
      assert.equal(await select.inputValue(), 'Dots');
      await changing(page, () => select.selectOption('Lines'));
      assert.deepEqual(storedValues(await applied(page, settings), 'GridStyle'), [0]);
    } finally {
      await close();
    }
  });

  test('a radio click selects one option of the group and writes it once', async () => {
    const { page, settings, events, close } = await openChoices();
    try {
      const radios = row(page, 'Snap').locator('input[type=radio]');
      const titles = await row(page, 'Snap').locator('.choice-radio').allTextContents();
      assert.deepEqual(titles, ['Off', 'To grid', 'To objects']);
      assert.equal(await row(page, 'Snap').locator('.choice-radio').nth(1).getAttribute('title'), 'Points snap to the nearest grid point');
      const checked = () => radios.evaluateAll((inputs) => inputs.map((input) => input.checked));
      assert.deepEqual(await checked(), [true, false, false]);

      const before = events.length;
      await changing(page, () => row(page, 'Snap').getByText('To objects').click(), 2);
      assert.deepEqual(events.slice(before).map(({ component, items, value }) => [component.split('/').pop(), items[0], value]),
        [['RadioControl2', 'Radio_SnapMode2', 1], ['RadioControl0', 'Radio_SnapMode0', 0]],
        'the selection, then the deselection of the option checked before');
      assert.deepEqual(await checked(), [false, false, true]);
      assert.deepEqual(storedValues(await applied(page, settings), 'SnapMode'), [2]);
      const sent = events.length;
      await row(page, 'Snap').locator('label.label').click();
      assert.deepEqual(await checked(), [false, false, true], 'clicking the item title chooses no option');
      assert.equal(events.length, sent);

      // The arrow keys move the selection within the group.
      await radios.nth(2).focus();
      await changing(page, () => page.keyboard.press('ArrowUp'), 2);
      assert.deepEqual(await checked(), [false, true, false]);
      assert.equal(await page.evaluate(() => document.activeElement?.dataset.field), 'Radio_SnapMode1', 'the option chosen keeps the focus');
      assert.deepEqual(storedValues(await applied(page, settings), 'SnapMode'), [1]);
      await row(page, 'Snap').screenshot({ path: path.join(artifacts, 'choices-radio.png') });
    } finally {
      await close();
    }
  });

  test('a colour in the no-colour state is crossed, offers "No colour" and takes a colour picked', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const colour = row(page, 'Highlight colour');
      assert.match(await colour.locator('.choice-swatch').getAttribute('aria-label'), /: No colour$/);
      assert.equal(await colour.locator('.choice-swatch .swatch.no-colour').count(), 1);
      await colour.locator('.choice-swatch').click();
      assert.equal(await colour.getByRole('button', { name: 'No colour', exact: true }).getAttribute('aria-pressed'), 'true');
      await page.screenshot({ path: path.join(artifacts, 'choices-colour.png') });
      await colour.getByRole('button', { name: 'No colour', exact: true }).click();
      assert.equal(await colour.locator('.choice-picker').isHidden(), true, 'leaving no colour closes the picker');
      assert.equal(await page.locator('.toolbar button', { hasText: 'Apply' }).isDisabled(), true, 'and leaves nothing to apply');
      const onDisk = JSON.parse(settingsOnDisk(settings)[SETTINGS_FILE] || '{"settings": {}}').settings;
      assert.equal(onDisk.HighlightColour, undefined, 'nor writes anything');

      await colour.locator('.choice-swatch').click();
      await page.locator('.page-pane').click({ position: { x: 5, y: 400 } });
      assert.equal(await colour.locator('.choice-picker').isHidden(), true, 'a press elsewhere closes the picker');

      await colour.locator('.choice-swatch').click();
      await changing(page, () => colour.locator('input[type=color]').fill('#102030'));
      assert.match(await colour.locator('.choice-swatch').getAttribute('aria-label'), /: #102030$/);
      assert.equal(await colour.locator('.swatch.no-colour').count(), 0);
      assert.deepEqual(storedValues(await applied(page, settings), 'HighlightColour'), [16, 32, 48, 255]);
    } finally {
      await close();
    }
  });

  test('the colour picker offers standard colours, the recent ones and a hexadecimal field', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const colour = row(page, 'Highlight colour');
      const picker = colour.locator('.choice-picker');
      await colour.locator('.choice-swatch').click();
      const standard = picker.getByRole('group', { name: 'Standard colours' });
      assert.equal(await standard.getByRole('button').count(), 16);
      assert.equal(await picker.getByRole('group', { name: 'Recent colours' }).count(), 0, 'no colour chosen yet');
      await changing(page, () => standard.getByRole('button', { name: 'Red', exact: true }).click());
      assert.deepEqual(storedValues(await applied(page, settings), 'HighlightColour'), [255, 0, 0, 255]);

      await colour.locator('.choice-swatch').click();
      const hexadecimal = picker.getByLabel('Hexadecimal');
      assert.equal(await hexadecimal.inputValue(), '#ff0000', 'the field shows the colour in hexadecimal');
      await hexadecimal.fill('blue');
      await hexadecimal.press('Enter');
      assert.match(await picker.locator('.colour-hex-refusal').textContent(), /"blue" is not a colour/);
      assert.equal(await hexadecimal.getAttribute('aria-invalid'), 'true');
      assert.equal(await picker.isVisible(), true, 'a refused text keeps the picker open');
      await hexadecimal.fill('#00FF7f');
      await changing(page, () => hexadecimal.press('Enter'));
      assert.deepEqual(storedValues(await applied(page, settings), 'HighlightColour'), [0, 255, 127, 255]);

      // The colours chosen last come first among the recent ones, in any colour field.
      await colour.locator('.choice-swatch').click();
      const recent = picker.getByRole('group', { name: 'Recent colours' });
      assert.deepEqual(await recent.getByRole('button').evaluateAll((cells) => cells.map((cell) => cell.dataset.colour)),
        ['#00ff7f', '#ff0000']);
      await picker.screenshot({ path: path.join(artifacts, 'choices-colour-palette.png') });
      await changing(page, () => recent.getByRole('button', { name: '#ff0000' }).click());
      assert.deepEqual(storedValues(await applied(page, settings), 'HighlightColour'), [255, 0, 0, 255]);
    } finally {
      await close();
    }
  });

  test('the picture choosers show their pictures and write the picture chosen', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const lineType = row(page, 'Edge line type');
      assert.equal(await lineType.locator('.choice-button').getAttribute('aria-label'), 'Edge line type: Line type 2');
      await lineType.locator('.choice-button').click();
      const options = lineType.locator('[role=option]');
      assert.equal(await options.count(), 8, 'the variant "8" offers eight line types');
      assert.equal(await options.nth(2).getAttribute('aria-label'), 'Line type 3');
      assert.equal(await lineType.locator('[role=option] svg').count(), 8);
      await page.screenshot({ path: path.join(artifacts, 'choices-line-types.png') });
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowDown');
      await changing(page, () => page.keyboard.press('Enter'));
      assert.equal(await lineType.locator('.choice-button').getAttribute('aria-label'), 'Edge line type: Line type 4');
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Edge line type: Line type 4',
        'the chooser keeps the focus');

      await lineType.locator('.choice-button').click();
      await lineType.locator('.choice-button').click();
      assert.equal(await lineType.locator('[role=listbox]').count(), 0, 'a second click on the button closes the list');

      const counts = { 'Edge thickness': 55, 'Marker symbol': 9, Pointer: 10, 'Dimension arrow': 4, 'Centre mark': 4 };
      for (const [title, count] of Object.entries(counts)) {
        await row(page, title).locator('.choice-button').click();
        assert.equal(await row(page, title).locator('[role=option] svg').count(), count, title);
        await page.keyboard.press('Escape');
      }
      // The second thickness chooser reports positions from one; the window
      // sends the index like every chooser and the stored value follows it.
      const curve = row(page, 'Curve thickness');
      await curve.locator('.choice-button').click();
      await changing(page, () => curve.getByRole('option', { name: 'Line thickness 5', exact: true }).click());
      assert.equal(await curve.locator('.choice-button').getAttribute('aria-label'), 'Curve thickness: Line thickness 5');
      await page.locator('.page').screenshot({ path: path.join(artifacts, 'choices-page.png') });
      const stored = await applied(page, settings);
      assert.deepEqual(storedValues(stored, 'EdgeLineType'), [4]);
      assert.deepEqual(storedValues(stored, 'CurveThickness'), [5]);
    } finally {
      await close();
    }
  });

  test('an image combo shows the option images of the installation and writes the stored value of the one chosen', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const images = row(page, 'View preset');
      await images.locator('.choice-button').click();
      assert.deepEqual(await images.locator('[role=option]').evaluateAll((options) => options.map((option) => option.getAttribute('aria-label'))),
        ['I_ViewFront.png', 'I_ViewTop.png', 'I_ViewIso.png']);
      await images.locator('[role=option] img').nth(2).waitFor();
      assert.match(await images.locator('[role=option] img').nth(2).getAttribute('src'), /^blob:/);
      await changing(page, () => images.getByRole('option', { name: 'I_ViewIso.png' }).click());
      assert.deepEqual(storedValues(await applied(page, settings), 'ViewPreset'), [30]);
    } finally {
      await close();
    }
  });

  test('a date chooser shows its day and writes the seconds of the day chosen', async () => {
    const { page, settings, close } = await openChoices();
    try {
      const date = row(page, 'Next review').locator('input[type=date]');
      assert.equal(await date.inputValue(), '2026-01-01');
      await changing(page, () => date.fill('2027-03-15'));
      assert.deepEqual(storedValues(await applied(page, settings), 'ReviewDate'), [Date.UTC(2027, 2, 15) / 1000]);
    } finally {
      await close();
    }
  });
});
