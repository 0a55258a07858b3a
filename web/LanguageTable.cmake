# The page's English texts as a script: every message of the desktop's catalogue (Russian source, English
# translation, an accelerator still marked by "&") and the few texts that only the page has, from its own file.
# TS: app/translations/glem_en.ts; PAGE: web/site/lang-page.json; OUTPUT: the script.
#
# A source that two windows translate differently keeps the first translation under its own text and each
# window's under "window|text", so that a part of the page can ask for its window's words.
cmake_policy(VERSION 3.20)
file(READ ${TS} catalogue)
# Semicolons would split the text into a CMake list; they come back at the end, escaped or not.
string(REPLACE ";" "@SEMICOLON@" catalogue "${catalogue}")

# Text of the catalogue as JavaScript writes it in double quotes; "<" escaped so that the script can sit
# inside the page's own <script> element.
function(JsString text result)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "<" "\\u003c" text "${text}")
  set(${result} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The text between <tag> (or <tag with attributes>) and </tag> in block; empty when there is none.
function(Element block tag result)
  string(REGEX MATCH "<${tag}( [^>]*)?>([^<]*)</${tag}>" found "${block}")
  set(${result} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

set(entries "")
set(seen "")
set(context "")
set(rest "${catalogue}")
while(TRUE)
  string(FIND "${rest}" "<message" messageAt)
  if(messageAt EQUAL -1)
    break()
  endif()
  # The window is the last <name> before the message.
  string(SUBSTRING "${rest}" 0 ${messageAt} before)
  string(REGEX MATCHALL "<name>[^<]*</name>" names "${before}")
  if(names)
    list(GET names -1 last)
    string(REGEX REPLACE "</?name>" "" context "${last}")
  endif()
  string(SUBSTRING "${rest}" ${messageAt} -1 rest)
  string(FIND "${rest}" "</message>" endAt)
  if(endAt EQUAL -1)
    message(FATAL_ERROR "${TS}: a message without its end")
  endif()
  string(SUBSTRING "${rest}" 0 ${endAt} block)
  math(EXPR afterAt "${endAt} + 10")
  string(SUBSTRING "${rest}" ${afterAt} -1 rest)
  # A message left unfinished or dropped from the windows has no English yet; the Russian stands.
  if(block MATCHES "<translation type=\"(unfinished|vanished|obsolete)\"")
    continue()
  endif()
  Element("${block}" source source)
  Element("${block}" translation translation)
  if(source STREQUAL "" OR translation STREQUAL "")
    continue()
  endif()
  string(REPLACE "@SEMICOLON@" ";" source "${source}")
  string(REPLACE "@SEMICOLON@" ";" translation "${translation}")
  JsString("${source}" key)
  JsString("${translation}" value)
  string(MD5 hash "${source}")
  if(NOT hash IN_LIST seen)
    list(APPEND seen ${hash})
    set(translation_${hash} "${value}")
    string(APPEND entries "  ${key}: ${value},\n")
  elseif(NOT translation_${hash} STREQUAL value)
    JsString("${context}|${source}" key)
    string(APPEND entries "  ${key}: ${value},\n")
  endif()
endwhile()
if(entries STREQUAL "")
  message(FATAL_ERROR "${TS}: no translated message")
endif()

file(READ ${PAGE} page)
file(WRITE ${OUTPUT} "// Made from the desktop's catalogue and the page's own texts when the page is built.\n"
                     "\"use strict\";\n\nconst GlemLanguageTable = {\n"
                     "Desktop: {\n${entries}},\nPage: ${page}};\n")
