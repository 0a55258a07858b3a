# Makes the page in one file: index.html with its style sheet and scripts written into it, the core's
# module (its WebAssembly inside) first among them. SITE: the page's folder; MODULE: the module; CHART: the
# chart library's folder; HELP and HELP_EN: the help in both languages; LANGUAGE_TABLE: the English texts made
# from the catalogue; OUTPUT.
# The page with the help inside, as the folder has it.
set(INPUT ${SITE}/index.html)
include(${CMAKE_CURRENT_LIST_DIR}/WithHelp.cmake)
file(READ ${OUTPUT} page)
foreach(sheet style.css panels.css lessonmore.css network.css)
  file(READ ${SITE}/${sheet} style)
  string(REPLACE "<link rel=\"stylesheet\" href=\"${sheet}\">" "<style>\n${style}</style>" page "${page}")
endforeach()
foreach(script core.js dialogs.js training.js evaluation.js storage.js lesson.js decisionmap.js readings.js main.js
               lessonextras.js storagemarks.js panels.js jogspeed.js samples.js help.js savequestions.js
               keyjog.js scenelook.js mapmarks.js undostore.js
               netparams.js deepnet.js networkview.js evaluationpasses.js language.js
               keyboard.js)
  file(READ ${SITE}/${script} text)
  string(REPLACE "<script src=\"${script}\"></script>" "<script>\n${text}</script>" page "${page}")
endforeach()
file(READ ${LANGUAGE_TABLE} text)
string(REPLACE "<script src=\"language-en.js\"></script>" "<script>\n${text}</script>" page "${page}")
file(READ ${CHART}/uPlot.min.css style)
string(REPLACE "<link rel=\"stylesheet\" href=\"uPlot.min.css\">" "<style>\n${style}</style>" page "${page}")
file(READ ${CHART}/uPlot.iife.min.js text)
string(REPLACE "<script src=\"uPlot.iife.min.js\"></script>" "<script>\n${text}</script>" page "${page}")
file(READ ${MODULE} module)
string(REPLACE "<script src=\"glem-core.js\"></script>" "<script>\n${module}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
