// planeframe.js, the console program under Node.js: what a native process
// gets from the system and emscripten's runtime does not give it.
//
// The lock. The POSIX platform locks input.dat and output.dat with fcntl (a
// read lock on a file open for reading only, else a write lock), so that
// no other planeframe writes them while this run lasts; emscripten only
// pretends to lock, and Node.js has no call for it. Here every file the
// program opens is locked as the native program locks it: a one-shot perl
// child shares the file's descriptor and takes an open-file-description
// lock on it (Linux), which conflicts with the native program's record
// locks and lasts as long as this process keeps the file open, even when it
// is killed. A file that is held is refused as the native program refuses
// it (failure 30 after the system's text). Where no lock can be taken at
// all (not Linux, no perl), the open is refused with "No locks available",
// failure 30: the run never goes on unprotected. A file system that keeps
// no locks is used all the same, as the native program uses it.
//
// Signals. Node.js ends at SIGINT, SIGQUIT, SIGHUP and SIGTERM without a word,
// and opens its debugger at SIGUSR1. Here the four console signals go to the
// program's own handler (the one platform_posix.cpp installs with sigaction),
// which writes the "error (200)" line and ends with the event's status, as
// the native program does. A JavaScript handler runs only while the program
// waits, so the read of the console (the closing prompt) waits without
// blocking Node.js (asyncify). SIGUSR1 ends the process by that signal, as
// it ends a native program.
mergeInto(LibraryManager.library, {
  $PlaneframeNode__deps: ['$FS', '$ERRNO_CODES'],
  $PlaneframeNode__postset: 'PlaneframeNode.start();',
  $PlaneframeNode: {
    // Before main has installed the program's handlers a signal has the
    // effect it has on a native process that has not installed them yet.
    mainStarted: false,
    input: null,  // standard input, once the program reads it

    // fd 3 is the program's file; argv[0] is "r" or "w". Prints "held",
    // "busy" (another process holds a lock that conflicts) or "none" (the
    // file system keeps no locks).
    lockProgram:
      'use Fcntl; my $F_OFD_SETLK = 37;' +
      'open(my $file, "<&=", 3) or do { print "none\\n"; exit 0 };' +
      'my $request = pack("s s", $ARGV[0] eq "w" ? F_WRLCK : F_RDLCK, 0) . ("\\0" x 28);' +
      'if (fcntl($file, $F_OFD_SETLK, $request)) { print "held\\n" }' +
      'elsif ($!{EAGAIN} || $!{EACCES}) { print "busy\\n" } else { print "none\\n" }',

    // Locks the file of a stream just opened with flags, as the POSIX
    // platform does: a read lock when it is open for reading only, else a
    // write lock. Throws the error that refuses the open.
    lock: function(stream, flags) {
      var answer = null;
      if (process.platform === 'linux') {
        var run = require('child_process').spawnSync('perl',
          ['-e', PlaneframeNode.lockProgram, (flags & {{{ cDefine('O_ACCMODE') }}}) === {{{ cDefine('O_RDONLY') }}} ? 'r' : 'w'],
          { stdio: ['ignore', 'pipe', 'ignore', stream.nfd], encoding: 'latin1' });
        if (!run.error && run.status === 0) answer = run.stdout.trim();
      }
      if (answer === 'held' || answer === 'none') return;
      FS.close(stream);
      throw new FS.ErrnoError(answer === 'busy' ? {{{ cDefine('EAGAIN') }}} : {{{ cDefine('ENOLCK') }}});
    },

    // Reads up to room bytes of standard input and calls done(error, bytes)
    // (none at its end). A pipe, a socket or a terminal is read through
    // Node.js's own stream, which waits in the event loop; a read that waits
    // in a thread of Node.js's pool would keep the process from ending
    // until its input came. Anything else (a file, a device) is read
    // directly. Only what is asked for is taken from the stream.
    readConsole: function(room, done) {
      var input = PlaneframeNode.input;
      if (!input) {
        var status = null;
        try { status = require('fs').fstatSync(0); } catch (e) {}
        var waits = status !== null && (status.isFIFO() || status.isSocket() || require('tty').isatty(0));
        input = PlaneframeNode.input = { stream: waits ? process.stdin : null, bytes: null, ended: false,
                                         error: null, wake: null };
        if (input.stream) {
          input.stream.pause();
          input.stream.on('data', function(chunk) {
            input.stream.pause();
            input.bytes = input.bytes ? Buffer.concat([input.bytes, chunk]) : chunk;
            if (input.wake) input.wake();
          });
          input.stream.on('end', function() { input.ended = true; if (input.wake) input.wake(); });
          input.stream.on('error', function(e) { input.error = e; if (input.wake) input.wake(); });
        }
      }
      if (!input.stream) {
        var bytes = Buffer.alloc(room);
        require('fs').read(0, bytes, 0, room, null, function(error, count) { done(error, bytes.subarray(0, count)); });
        return;
      }
      var serve = function() {
        input.wake = null;
        if (input.bytes) {
          var part = input.bytes.subarray(0, room);
          input.bytes = input.bytes.length > room ? input.bytes.subarray(room) : null;
          done(null, part);
        } else if (input.error) {
          done(input.error);
        } else if (input.ended) {
          done(null, Buffer.alloc(0));
        } else {
          input.wake = serve;
          input.stream.resume();
        }
      };
      serve();
    },

    // Hands a console signal to the program's handler; it ends the process.
    deliver: function(name, number) {
      if (!PlaneframeNode.mainStarted) {
        process.removeAllListeners(name);
        process.kill(process.pid, name);
        return;
      }
      try {
        _raise(number);
      } catch (e) {
        if (e instanceof ExitStatus) process.exit(e.status);
        throw e;
      }
    },

    start: function() {
      // Node.js drains V8's background work whenever its event loop turns,
      // as it does while the prompt waits: that would be the optimizing
      // compiler redoing the whole program, about a second. The first
      // tier's code is ample for a run.
      var v8 = require('v8');
      v8.setFlagsFromString('--no-wasm-tier-up');
      v8.setFlagsFromString('--no-wasm-dynamic-tiering');
      var open = FS.open;
      FS.open = function(path, flags, mode, fd_start, fd_end) {
        var stream = open(path, flags, mode, fd_start, fd_end);
        if (stream.nfd !== undefined) PlaneframeNode.lock(stream, flags);
        return stream;
      };
      // The numbers of emscripten's C library, which are Linux's.
      var signals = { SIGHUP: 1, SIGINT: 2, SIGQUIT: 3, SIGTERM: 15 };
      Object.keys(signals).forEach(function(name) {
        process.on(name, function() { PlaneframeNode.deliver(name, signals[name]); });
      });
      process.on('SIGUSR1', function() {
        process.removeAllListeners('SIGUSR1');
        process.kill(process.pid, 'SIGUSR1');
      });
      var initialized = Module['onRuntimeInitialized'];
      Module['onRuntimeInitialized'] = function() {
        PlaneframeNode.mainStarted = true;
        if (initialized) initialized();
      };
    },
  },

  // Reads of the console wait without blocking Node.js; every other read is
  // emscripten's own.
  fd_read__deps: ['$PlaneframeNode', '$SYSCALLS', '$FS', '$ERRNO_CODES', '$Asyncify'],
  fd_read__sig: 'iiiii',
  fd_read: function(fd, iov, iovcnt, pnum) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (fd !== 0 || stream.nfd !== 0) {
        {{{ makeSetValue('pnum', 0, 'SYSCALLS.doReadv(stream, iov, iovcnt)', 'i32') }}};
        return 0;
      }
    } catch (e) {
      if (!(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
    return Asyncify.handleSleep(function(wakeUp) {
      var room = 0;
      for (var i = 0; i < iovcnt; i++) room += {{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}};
      PlaneframeNode.readConsole(room, function(error, bytes) {
        if (error) {
          wakeUp(ERRNO_CODES[error.code] || {{{ cDefine('EIO') }}});
          return;
        }
        var done = 0;
        for (var i = 0; i < iovcnt && done < bytes.length; i++) {
          var size = Math.min({{{ makeGetValue('iov', 'i * 8 + 4', 'i32') }}}, bytes.length - done);
          HEAPU8.set(bytes.subarray(done, done + size), {{{ makeGetValue('iov', 'i * 8', 'i32') }}});
          done += size;
        }
        {{{ makeSetValue('pnum', 0, 'bytes.length', 'i32') }}};
        wakeUp(0);
      });
    });
  },
});
