// ReadingsForm, "Показания датчика", as a panel under the scene: while a jog button is held, Fx, Fz and My over
// the last 5 seconds, the peg's contact state, the state handed to the sensor, the network's answer, and the
// network's six outputs as bars. The numbers come from the core after each recognition.
"use strict";

const Readings = {
  Open: false,
  Seconds: 5,               // the strip's span
  Points: [],               // [time in s, Fx, Fz, My] of the recognitions within the span
  LineColors: ["#c00000", "#0000c0", "#008000"], // Fx, Fz, My
  BarColors: ["#8c8c8c", "#0072b2", "#009e73", "#e69f00", "#cc79a7", "#c8c8c8"], // the classes, then the spare
};

Readings.Show = function () {
  document.getElementById("ReadingsForm").hidden = false;
  Readings.Open = true;
  Readings.Draw();
};

Readings.Close = function () {
  document.getElementById("ReadingsForm").hidden = true;
  Readings.Open = false;
};

// Takes what the last recognition left; called after every recognition tick of the jog.
Readings.Recognized = function (recognized) {
  const core = GlemPage.Core;
  const list = core.lastRecognition();
  const n = [];
  for (let i = 0; i < list.size(); ++i) n.push(list.get(i));
  list.delete();
  const now = performance.now() / 1000;
  Readings.Points.push([now, n[2], n[3], n[4]]);
  while (Readings.Points.length && Readings.Points[0][0] < now - Readings.Seconds) Readings.Points.shift();
  Readings.Last = { State: n[0], Reported: n[1], Reading: n.slice(2, 5), Outputs: n.slice(5), Class: recognized };
  if (Readings.Open) Readings.Draw();
};

Readings.Draw = function () {
  const core = GlemPage.Core;
  const last = Readings.Last;
  if (last) {
    document.getElementById("StateLabel").textContent = core.stateName(last.State);
    document.getElementById("ReportedLabel").textContent = core.stateName(last.Reported);
    document.getElementById("AnswerLabel").textContent = core.className(last.Class) || "—";
    document.getElementById("ReadingLabel").textContent = last.Reading.map((v) => v.toFixed(3)).join("  ");
  }
  const strip = document.getElementById("StripChart").getContext("2d");
  const width = strip.canvas.width, height = strip.canvas.height;
  strip.fillStyle = "#ffffff";
  strip.fillRect(0, 0, width, height);
  strip.strokeStyle = "#cccccc";
  strip.beginPath();
  strip.moveTo(0, height / 2);
  strip.lineTo(width, height / 2);
  strip.stroke();
  const points = Readings.Points;
  const end = points.length ? points[points.length - 1][0] : 0;
  const top = Math.max(1, ...points.flatMap((p) => [Math.abs(p[1]), Math.abs(p[2]), Math.abs(p[3])]));
  for (let c = 0; c < 3; ++c) {
    strip.strokeStyle = Readings.LineColors[c];
    strip.beginPath();
    points.forEach((p, i) => {
      const x = width - (end - p[0]) / Readings.Seconds * width;
      const y = height / 2 - p[c + 1] / top * (height / 2 - 2);
      if (i === 0) strip.moveTo(x, y); else strip.lineTo(x, y);
    });
    strip.stroke();
  }
  const bars = document.getElementById("OutputBars").getContext("2d");
  const barsWidth = bars.canvas.width, barsHeight = bars.canvas.height;
  bars.fillStyle = "#ffffff";
  bars.fillRect(0, 0, barsWidth, barsHeight);
  const outputs = last ? last.Outputs : [];
  const step = barsWidth / 6;
  outputs.forEach((value, i) => {
    // Outputs run from -1 to 1 around the middle line.
    const h = Math.max(-1, Math.min(1, value)) * (barsHeight / 2 - 2);
    bars.fillStyle = Readings.BarColors[Math.min(i, 5)];
    bars.fillRect(i * step + 4, barsHeight / 2 - Math.max(h, 0), step - 8, Math.abs(h));
  });
  bars.strokeStyle = "#000000";
  bars.beginPath();
  bars.moveTo(0, barsHeight / 2);
  bars.lineTo(barsWidth, barsHeight / 2);
  bars.stroke();
};

Readings.Wire = function () {
  document.getElementById("ReadingsClose").addEventListener("click", Readings.Close);
};
