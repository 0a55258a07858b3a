// "Справка" (F1) in "&Помощь" (THelpForm) as a panel: the desktop's help text, which the page carries in
// its template "HelpText": the two modes, the buttons, the state colours, the classes, the files, a lesson.
"use strict";

const HelpForm = { Id: "HelpForm", Caption: "Справка" };

HelpForm.Build = function (panel) {
  const text = document.createElement("div");
  text.className = "help-text";
  text.tabIndex = 0;
  // The core writes its own numbers into the places the text leaves for them.
  text.innerHTML = GlemLanguage.HelpHtml(GlemPage.Core);
  panel.appendChild(text);
};

HelpForm.Open = function () {
  if (Panels.Open[HelpForm.Id]) {
    Panels.Open[HelpForm.Id].querySelector(".help-text").focus();
    return;
  }
  Panels.Toggle(HelpForm.Id, HelpForm.Caption, HelpForm.Build, (panel) => panel.querySelector(".help-text").focus());
};

Panels.Register(HelpForm.Id, "HelpContentsItem", HelpForm.Open);
// The help shown follows the language: each language has its own text.
document.addEventListener("glem-language", () => {
  const panel = Panels.Open[HelpForm.Id];
  if (panel) panel.querySelector(".help-text").innerHTML = GlemLanguage.HelpHtml(GlemPage.Core);
});
document.addEventListener("keydown", (event) => {
  if (event.key === "F1") { HelpForm.Open(); event.preventDefault(); }
});
