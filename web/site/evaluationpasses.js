// What "Проверка сети" follows beyond its own panel: every training pass adds a point to its curves, and a
// new or opened network starts them again. Loaded after the panels' watch of the core's calls.
"use strict";
{
  Panels.After("learnPass", () => { if (GlemPage.Core.sampleCount() > 0) Evaluation.TrainingPass(); });
  // A new or opened network (kind 0) starts the curves again.
  for (const name of ["newNet", "newNetLayers"]) Panels.After(name, (args, result) => { if (result === 0) Evaluation.NetworkReplaced(); });
  for (const name of ["openFile", "restoreObject"])
    Panels.After(name, (args, result) => { if (args[0] === 0 && result === 0) Evaluation.NetworkReplaced(); });
}
// Another check set read: its curve starts again, as the points before were of other samples.
Panels.After("openCheckSet", (args, result) => {
  if (result !== 0) return;
  Evaluation.CheckCurve = [];
  Evaluation.DrawCurves();
});
