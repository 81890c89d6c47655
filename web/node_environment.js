// The node build reads the process's environment (HOME, XDG_DATA_HOME, WILDCARGO_CONTENT...)
// as a native game does; emscripten otherwise gives it a browser's made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) {
    ENV[name] = process.env[name];
  }
});
