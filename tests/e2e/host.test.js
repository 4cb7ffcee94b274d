// The host's command line: its version, the words it does not know, and a
// port another host holds.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freshFolder, runHost, startHost } from './host.js';

describe('the host command line', () => {
  test('serve on a port in use fails with its message and leaves the running host alone', async () => {
    const first = startHost(freshFolder('settings'));
    try {
      const url = new URL(await first.url);
      const second = runHost(['--settings', freshFolder('settings'), 'serve', '--port', url.port]);
      assert.notEqual(second.status, 0, `the second host started: ${second.stdout}`);
      assert.match(second.stderr, new RegExp(`cannot listen on 127\\.0\\.0\\.1:${url.port}: the port is in use`));
      for (let request = 0; request < 10; request += 1) {
        const response = await fetch(url);
        assert.equal(response.status, 200, `request ${request} to the first host`);
      }
    } finally {
      await first.stop();
    }
  });

  test('a busy port is told in the language chosen', async () => {
    const first = startHost(freshFolder('settings'));
    try {
      const url = new URL(await first.url);
      const second = runHost(['--settings', freshFolder('settings'), '--language', 'German', 'serve', '--port', url.port]);
      assert.notEqual(second.status, 0, `the second host started: ${second.stdout}`);
      assert.match(second.stderr, new RegExp(`an 127\\.0\\.0\\.1:${url.port} kann nicht gelauscht werden: der Port ist von einem anderen Programm belegt`));
    } finally {
      await first.stop();
    }
  });

  test('--version prints the version', () => {
    const run = runHost(['--version']);
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stdout, /^prefs-frame \d+\.\d+\.\d+/);
  });

  test('an unknown subcommand or option is named in the error', () => {
    const cases = [
      [['bogus'], /unknown subcommand "bogus"; the subcommands are serve, replay, snapshot, search and index/],
      [['--bogus', 'serve'], /unknown option "--bogus"/],
      [['serve', '--nonsense'], /--nonsense/],
    ];
    for (const [args, message] of cases) {
      const run = runHost(args);
      assert.notEqual(run.status, 0, args.join(' '));
      assert.match(run.stderr, message, args.join(' '));
    }
  });
});
