// planeframe.js, the console program under Node.js, where Node.js differs
// from a native process: the lock on input.dat and output.dat against other
// programs (a record lock held by a perl child stands in for the native
// planeframe), and the console signals at the closing prompt. With
// PLANEFRAME_NATIVE set to a native planeframe, every lock case is also run
// on it, and both must give the same answer.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';

const program = process.env.PLANEFRAME_JS;
const sourceDir = process.env.PLANEFRAME_SOURCE_DIR;
const native = process.env.PLANEFRAME_NATIVE;
const example = join(sourceDir, 'examples', 'portal-frame');

const folders = [];
after(() => { for (const f of folders) rmSync(f, { recursive: true, force: true }); });
function folderWithModel() {
  const folder = mkdtempSync(join(tmpdir(), 'planeframe-js-'));
  folders.push(folder);
  copyFileSync(join(example, 'input.dat'), join(folder, 'input.dat'));
  return folder;
}

// Starts a program in folder; resolves with its status, signal and output.
function start(command, args, folder, env = process.env) {
  const child = spawn(command, args, { cwd: folder, env, stdio: ['pipe', 'pipe', 'pipe'] });
  const run = { child, stdout: '', stderr: '' };
  child.stdin.on('error', () => {});  // a run refused at once reads nothing
  child.stdout.on('data', (d) => { run.stdout += d; });
  child.stderr.on('data', (d) => { run.stderr += d; });
  run.ended = new Promise((resolve) => child.on('close', (status, signal) => resolve({ ...run, status, signal })));
  run.atPrompt = new Promise((resolve, reject) => {
    child.stdout.on('data', () => { if (run.stdout.includes('Press any key to continue')) resolve(); });
    child.on('close', () => reject(new Error(`ended before the prompt: ${run.stderr}`)));
  });
  run.atPrompt.catch(() => {});  // awaited only by the tests that wait for the prompt
  return run;
}
const startJs = (folder, env) => start(process.execPath, [program], folder, env);

// The end of a run that was sent a signal; one still running after a few
// seconds is killed, and the test fails.
async function endAfterSignal(run) {
  const timer = setTimeout(() => run.child.kill('SIGKILL'), 5000);
  const end = await run.ended;
  clearTimeout(timer);
  assert.notEqual(end.signal, 'SIGKILL', `still running after the signal: ${end.stderr}`);
  return end;
}

// A record lock (fcntl F_SETLK), the kind the native program takes: "hold"
// keeps it until its standard input ends, "probe" only says whether it
// could be taken.
const lockProgram = `use Fcntl;
my ($mode, $name, $kind) = @ARGV;
open(my $f, $kind eq 'w' ? '+<' : '<', $name) or die "open $name: $!";
my $ok = fcntl($f, F_SETLK, pack('s s', $kind eq 'w' ? F_WRLCK : F_RDLCK, 0) . "\\0" x 28);
$| = 1;
print $ok ? "held\\n" : "busy\\n";
<STDIN> if $mode eq 'hold';`;
function lockOf(mode, folder, name, kind) {
  const child = spawn('perl', ['-e', lockProgram, mode, join(folder, name), kind], { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve) => child.stdout.once('data', (d) => resolve({ answer: String(d).trim(), child })));
}

describe('the lock on input.dat and output.dat', () => {
  // A file held by another program refuses the run before anything is
  // written, as a sharing violation would.
  const held = [
    ['input.dat', 'r', 1], ['input.dat', 'w', 1], ['output.dat', 'r', 2], ['output.dat', 'w', 2],
  ];
  for (const [name, kind, unit] of held) {
    test(`${name} held for ${kind === 'w' ? 'writing' : 'reading'} by another process`, async () => {
      const folder = folderWithModel();
      writeFileSync(join(folder, 'output.dat'), 'earlier results\n');
      const holder = await lockOf('hold', folder, name, kind);
      assert.equal(holder.answer, 'held');
      try {
        const programs = native ? [[process.execPath, [program]], [native, []]] : [[process.execPath, [program]]];
        for (const [command, args] of programs) {
          const run = start(command, args, folder);
          run.child.stdin.end('\n');
          const { status, stderr, stdout } = await run.ended;
          assert.equal(stderr, 'velnor: Resource temporarily unavailable\n' +
            `velnor: severe (30): open failure, unit ${unit}, file ${join(folder, name)}\n`, command);
          assert.equal(status, 30, command);
          assert.equal(stdout, '', command);
          assert.equal(readFileSync(join(folder, 'output.dat'), 'latin1'), 'earlier results\n', command);
        }
      } finally {
        holder.child.stdin.end();
      }
    });
  }

  test('while planeframe.js runs, its files are locked against other programs, and no longer once it ends', async () => {
    const folder = folderWithModel();
    const run = startJs(folder);
    await run.atPrompt;
    for (const name of ['input.dat', 'output.dat']) {
      assert.equal((await lockOf('probe', folder, name, 'r')).answer, 'busy', name);
    }
    run.child.stdin.end('\n');
    assert.equal((await run.ended).status, 0);
    for (const name of ['input.dat', 'output.dat']) {
      assert.equal((await lockOf('probe', folder, name, 'w')).answer, 'held', name);
    }
  });

  test('where no lock can be taken (no perl) the run is refused, not left unprotected', async () => {
    const folder = folderWithModel();
    const run = startJs(folder, { ...process.env, PATH: join(folder, 'no-such-folder') });
    run.child.stdin.end('\n');
    const { status, stderr } = await run.ended;
    assert.equal(stderr, `velnor: No locks available\nvelnor: severe (30): open failure, unit 1, file ${join(folder, 'input.dat')}\n`);
    assert.equal(status, 30);
  });
});

describe('signals at the closing prompt', () => {
  // The results are complete by then: the line and status of the console
  // event, as the native program gives them.
  const events = [
    ['SIGINT', 'control-C', 0], ['SIGQUIT', 'control-BREAK', 1], ['SIGHUP', 'menu-CLOSE', 2],
    ['SIGTERM', 'unknown', 6],
  ];
  for (const [signal, event, expected] of events) {
    test(signal, async () => {
      const folder = folderWithModel();
      const run = startJs(folder);
      await run.atPrompt;
      run.child.kill(signal);
      const { status, stderr } = await endAfterSignal(run);
      assert.equal(stderr, `velnor: error (200): program aborting due to ${event} event\n`);
      assert.equal(status, expected);
      assert.ok(readFileSync(join(folder, 'output.dat')).equals(readFileSync(join(example, 'output.dat'))));
    });
  }

  test('SIGUSR1 ends it by that signal, as it ends a native process, and opens no debugger', async () => {
    const folder = folderWithModel();
    const run = startJs(folder);
    await run.atPrompt;
    run.child.kill('SIGUSR1');
    const { signal, stderr } = await endAfterSignal(run);
    assert.equal(signal, 'SIGUSR1');
    assert.doesNotMatch(stderr, /Debugger/);
  });
});
