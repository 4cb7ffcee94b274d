// Checkpoints of a recorded session: while the window is recorded the user
// takes checkpoints of what it shows; a replay writes each again and compares
// it with the captured one, and ends with 120 naming the setting that differs.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  answered, apply, freshFolder, itemOf, openBrowser, openWindowOn, revisionOf, runHost, showPage, typeInto,
} from './host.js';

const general = { tab: 0, node: 'General', title: 'General' };
const performance = { tab: 0, node: 'Performance', title: 'Performance' };

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

const replay = (record, settings, replayFolder) =>
  runHost(['--settings', settings, 'replay', record, '--capture-dir', path.dirname(record), '--replay-dir', replayFolder]);

describe('checkpoints of a recorded session', () => {
  test('a session captured with two checkpoints replays with 0, and with 120 naming a setting changed on disk', async () => {
    const captured = freshFolder('checkpoint-capture');
    const record = path.join(captured, 'session.record');
    const { host, page } = await openWindowOn(browser, freshFolder('checkpoint-settings'), { record });
    try {
      let shown = await showPage(page, performance);
      await typeInto(page, itemOf(shown, 'Geometry cache size (MB)'), '4096');
      await apply(page);
      const checkpoint = page.locator('#checkpoint');
      assert.equal(await checkpoint.isVisible(), true, 'the button is shown while the session is recorded');
      let mark = await revisionOf(page);
      await checkpoint.click();
      await answered(page, mark);

      shown = await showPage(page, general);
      await typeInto(page, itemOf(shown, 'Recent files listed'), '7');
      await apply(page);
      mark = await revisionOf(page);
      await page.keyboard.press('F9');
      await answered(page, mark);
    } finally {
      await page.close();
      assert.equal(await host.stop(), 0);
    }
    const first = readFileSync(path.join(captured, 'session_MePrefODTChecker_Ref_1.xml'), 'utf8');
    assert.match(first, /<Page Name="Performance">[^]*<Item Name="CacheSize" Value="4096"\/>/);
    const second = readFileSync(path.join(captured, 'session_MePrefODTChecker_Ref_2.xml'), 'utf8');
    assert.match(second, /<Item Name="RecentFileCount" Value="7"\/>/);
    assert.match(readFileSync(record, 'utf8'), /"kind":"checkpoint"/);

    const same = freshFolder('checkpoint-same');
    const equal = replay(record, freshFolder('checkpoint-replay-settings'), same);
    assert.equal(equal.status, 0, `${equal.stdout}\n${equal.stderr}`);
    assert.doesNotMatch(equal.stdout, /ODT Checker/);
    assert.ok(existsSync(path.join(same, 'session_MePrefODTChecker_Out_2.xml')), 'both checkpoints were replayed');

    const changedSettings = freshFolder('checkpoint-changed-settings');
    writeFileSync(path.join(changedSettings, 'PerformanceSettings.json'), JSON.stringify({
      format: 'KELSettings', version: 1, settings: { WorkerThreads: { type: 'short', values: [6] } },
    }));
    const differs = replay(record, changedSettings, freshFolder('checkpoint-differs'));
    assert.equal(differs.status, 120, `${differs.stdout}\n${differs.stderr}`);
    assert.match(differs.stdout, /Replay file is different from capture file/);
    assert.match(differs.stdout, /WorkerThreads/);
    assert.match(differs.stdout, /Replay {2}: Item Value="6"/);
  });

  test('the Checkpoint button is not shown while the session is not recorded; dump writes the last active page', async () => {
    const settings = freshFolder('checkpoint-unrecorded');
    const { host, page } = await openWindowOn(browser, settings);
    try {
      await page.waitForSelector('#checkpoint', { state: 'attached' });
      assert.equal(await page.locator('#checkpoint').isVisible(), false);
      const shown = await showPage(page, performance);
      await typeInto(page, itemOf(shown, 'Geometry cache size (MB)'), '3072');
      await apply(page);
    } finally {
      await page.close();
      assert.equal(await host.stop(), 0);
    }
    const file = path.join(freshFolder('checkpoint-dump'), 'page.xml');
    const dumped = runHost(['--settings', settings, 'dump', file]);
    assert.equal(dumped.status, 0, `${dumped.stdout}\n${dumped.stderr}`);
    assert.match(readFileSync(file, 'utf8'),
      /<Page Name="Performance" Title="Performance" Path="[^"]*1_Performance.xml">[^]*<Item Name="CacheSize" Value="3072"\/>/);
  });
});
