// Gives a program run under Node the environment of its process, as a native program has it (emscripten's
// own environment holds only a few fixed names).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof ENV === "object" && typeof process === "object" && process.env) Object.assign(ENV, process.env);
});
