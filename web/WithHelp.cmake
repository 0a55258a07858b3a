# The page with the program's help written into its templates "HelpText" and "HelpTextEnglish", so that
# "Справка" works in the folder and in the one file alike, in either language. INPUT: the page; HELP:
# app/help/help.html; HELP_EN: app/help/help_en.html; OUTPUT.
file(READ ${INPUT} page)
foreach(language "" " in English")
  if(language STREQUAL "")
    file(READ ${HELP} help)
  else()
    file(READ ${HELP_EN} help)
  endif()
  string(REGEX REPLACE "^.*<body>" "" help "${help}")
  string(REGEX REPLACE "</body>.*$" "" help "${help}")
  string(REPLACE "<!-- help${language} -->" "${help}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
