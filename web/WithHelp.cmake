# The page with the program's help written into its template "HelpText", so that "Справка" works in the
# folder and in the one file alike. INPUT: the page; HELP: app/help/help.html; OUTPUT.
file(READ ${INPUT} page)
file(READ ${HELP} help)
string(REGEX REPLACE "^.*<body>" "" help "${help}")
string(REGEX REPLACE "</body>.*$" "" help "${help}")
string(REPLACE "<!-- help -->" "${help}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
