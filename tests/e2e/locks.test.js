// Administrator locks in the window: a setting the administrator level locks
// cannot be changed by its users, and a lock an administrator sets in the
// window reaches the users of that level.
import assert from 'node:assert/strict';
import { cpSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, artifacts, assertNothingToApply, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, settingsOnDisk,
  showPage,
} from './host.js';

const sampleLevel = path.join(process.env.KEL_SAMPLE_ROOT || '', 'admin', 'level1');
const general = { tab: 0, node: 'General', title: 'General' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The administrator level as a folder of its own, which a run may administer.
function copyOfLevel() {
  const level = freshFolder('level');
  cpSync(sampleLevel, level, { recursive: true });
  return level;
}

async function lockOf(item) {
  const lock = item.locator('button.lock');
  if (!(await lock.count())) return null;
  return { icon: await lock.getAttribute('data-icon'), pressed: await lock.getAttribute('aria-pressed'), tip: await lock.getAttribute('title') };
}

async function withWindow(settings, options, work) {
  const { host, page } = await openWindowOn(browser, settings, { options });
  try {
    return await work(page);
  } finally {
    await page.close();
    assert.equal(await host.stop(), 0);
  }
}

describe('administrator locks', () => {
  test('a setting locked by the administrator shows the high lock and takes no change', async () => {
    const settings = freshFolder('settings');
    await withWindow(settings, ['--reference', sampleLevel], async (page) => {
      const shown = await showPage(page, general);
      const item = itemOf(shown, 'Automatic save interval (min)');
      assert.deepEqual(await lockOf(item), {
        icon: 'CheckHighLock', pressed: 'true', tip: `Origin of the value: Locked by administration level 1: ${sampleLevel}`,
      });
      const field = item.locator('input[inputmode=decimal]');
      assert.equal(await field.isDisabled(), true, 'the locked control is not editable');
      assert.equal(await field.inputValue(), '5', 'it shows the administrator value');
      assert.equal(await lockOf(itemOf(shown, 'Undo levels')), null, 'an unlocked setting of a user shows no lock');
      assert.equal(await itemOf(shown, 'Undo levels').locator('input[inputmode=decimal]').isDisabled(), false);

      // Sent past the drawing, the change is refused by the window itself.
      const answer = await page.evaluate(async (instance) => {
        const response = await fetch('/api/event', {
          method: 'POST',
          headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token'), 'Content-Type': 'application/json' },
          body: JSON.stringify({ window: instance, component: 'ControlFrom/IntControlAutoSaveInterval', event: 'ValueChanged',
            items: ['SpinnerAutoSaveInterval'], value: '60' }),
        });
        return response.json();
      }, await controlInstance(page, 'AutoSaveInterval'));
      assert.ok(answer.status < 0, `the locked control refused the change: ${JSON.stringify(answer.messages)}`);
      await assertNothingToApply(page);
      await page.screenshot({ path: path.join(artifacts, 'locked-setting.png') });
    });
    const stored = settingsOnDisk(settings)['FrameGeneral.json'];
    assert.ok(!stored || JSON.parse(stored).settings.AutoSaveInterval === undefined, `nothing was stored for the user: ${stored}`);
  });

  test("an administrator's lock is written to the administered level and a later user run sees it locked", async () => {
    const level = copyOfLevel();
    await withWindow(freshFolder('admin-settings'), ['--reference', level, '--administer', level], async (page) => {
      const item = itemOf(await showPage(page, general), 'Undo levels');
      const open = await lockOf(item);
      assert.equal(open?.icon, 'CheckUnlock', 'an administrator sees the open lock of a setting of the level');
      assert.equal(open.pressed, 'false');
      const mark = await revisionOf(page);
      await item.locator('button.lock').click();
      await answered(page, mark);
      assert.equal((await lockOf(item)).icon, 'CheckLock');
      assert.equal((await lockOf(item)).pressed, 'true');
      await apply(page);
      await page.screenshot({ path: path.join(artifacts, 'administrator-lock.png') });
    });
    const administered = JSON.parse(settingsOnDisk(level)['FrameGeneral.json']).settings;
    assert.equal(administered.UndoLevels.locked, true, `the level holds the lock: ${JSON.stringify(administered)}`);
    assert.equal(administered.AutoSaveInterval.locked, true, 'the level keeps its other lock');

    await withWindow(freshFolder('user-settings'), ['--reference', level], async (page) => {
      const item = itemOf(await showPage(page, general), 'Undo levels');
      assert.equal((await lockOf(item))?.icon, 'CheckHighLock');
      assert.equal(await item.locator('input[inputmode=decimal]').isDisabled(), true);
    });
  });
});

// The window instance of an item's control, from the window's snapshot.
async function controlInstance(page, setting) {
  return page.evaluate(async (name) => {
    const response = await fetch('/api/snapshot', { headers: { 'X-KEL-Token': sessionStorage.getItem('kel-prefs-token') } });
    const { snapshot } = await response.json();
    const [, control] = Object.entries(snapshot.controls).find(([chain]) => chain.endsWith(`/${name}`));
    return control.instance;
  }, setting);
}
