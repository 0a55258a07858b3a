// TAutoLearnForm, "Процесс обучения...": "&Обучить" runs one training pass over the set every 100 ms and plots
// the excess of the stability test after each, until the core says training is finished.
"use strict";

const Training = {};

// afterPass runs after every pass, for the windows that follow the training.
Training.Run = function (afterPass = () => {}) {
  const core = GlemPage.Core;
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.setAttribute("aria-label", "Процесс обучения...");
    dialog.innerHTML = `<h2>Процесс обучения...</h2>
      <canvas id="TrainingChart" width="400" height="220" role="img" aria-label="Превышение допуска по проходам"></canvas>
      <div id="TrainingState" role="status" aria-live="polite"></div>
      <div class="buttons"><button id="LearnPassButton"><u>О</u>бучить</button> <button id="TrainingClose">Закрыть</button></div>`;
    document.body.appendChild(dialog);
    const points = [];
    let timer = 0;
    const state = dialog.querySelector("#TrainingState");
    const stop = () => { if (timer) clearInterval(timer); timer = 0; };
    const pass = () => {
      const result = core.learnPass();
      if (result === 1 && core.sampleCount() === 0) {
        stop();
        state.textContent = "Выборка пуста";
        return;
      }
      points.push(core.lastExcess());
      Training.Draw(dialog.querySelector("#TrainingChart"), points);
      state.textContent = `Проход ${points.length}: ${core.lastExcess().toFixed(6)}`;
      afterPass();
      if (result !== 1) {
        stop();
        state.textContent += result === 0 ? " — обучение закончено" : " — обучение прервано";
      }
    };
    dialog.querySelector("#LearnPassButton").addEventListener("click", () => {
      if (!timer) timer = setInterval(pass, 100);
    });
    dialog.querySelector("#TrainingClose").addEventListener("click", () => dialog.close());
    dialog.addEventListener("close", () => { stop(); dialog.remove(); resolve(points.length); });
    dialog.showModal();
  });
};

// The green line of the excess per pass over a white wall, the axes from 0.
Training.Draw = function (canvas, points) {
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height, margin = 30;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  context.strokeStyle = "#000000";
  context.strokeRect(margin, 5, width - margin - 5, height - margin - 5);
  const top = Math.max(...points, 1e-9);
  context.fillStyle = "#000000";
  context.font = "10px sans-serif";
  context.fillText(top.toPrecision(3), 2, 12);
  context.fillText("0", 2, height - margin);
  context.fillText(String(points.length), width - 25, height - margin + 12);
  context.strokeStyle = "#008000";
  context.beginPath();
  points.forEach((value, i) => {
    const x = margin + (width - margin - 5) * (points.length > 1 ? i / (points.length - 1) : 0);
    const y = height - margin - (height - margin - 5) * (value / top);
    if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
  });
  context.stroke();
};
