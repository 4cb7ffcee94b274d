# `prefs-frame search` on the sample installation with the small index files
# of fixtures/search-index: the paths printed, the hits by kind, the folding
# of the language, and the failure without an index file.
set(work ${WORK}/search-command)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/index ${work}/settings)
file(COPY ${FIXTURES}/search-index/ DESTINATION ${work}/index)

# Runs the search of `text` in `language`, with the options of the command
# in ARGN; sets out, errors and code.
function(search text language)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env KELUserSettingPath=${work}/index
      ${PREFS_FRAME} --root ${SAMPLE} --settings ${work}/settings --language ${language} search ${ARGN} ${text}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
  set(out "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
  set(code "${result}" PARENT_SCOPE)
endfunction()

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}:\n  expected [${expected}]\n  got      [${actual}]\n${errors}")
  endif()
endfunction()

set(lines "AllPreferences/MechanicalDesign/Drafting/LinesAndSymbols.xml")
set(sketcher "AllPreferences/MechanicalDesign/Sketcher/Sketcher.xml")
set(performance "MainPreferences/General/Performance/1_Performance.xml")

# The blanks of the text go; a section's title keeps its own, so only the item is found.
search("Line Type" English)
expect("Line Type: exit code" "${code}" "0")
expect("Line Type: paths" "${out}" "${lines}\n")

# Page hits, then group hits, then item hits; a page of two item hits is printed once.
search("Colour" English)
expect("Colour: paths" "${out}" "${sketcher}\n${performance}\n${lines}\n")

search("Colour" English --json)
expect("Colour --json: exit code" "${code}" "0")
string(JSON pages GET "${out}" hits pages)
string(JSON groups GET "${out}" hits groups)
string(JSON items GET "${out}" hits items)
string(JSON paths GET "${out}" paths)
string(JSON text GET "${out}" text)
string(REGEX REPLACE "[ \n]" "" pages "${pages}")
string(REGEX REPLACE "[ \n]" "" groups "${groups}")
string(REGEX REPLACE "[ \n]" "" items "${items}")
string(REGEX REPLACE "[ \n]" "" paths "${paths}")
expect("Colour --json: page hits" "${pages}" "[\"${sketcher}\"]")
expect("Colour --json: group hits" "${groups}" "[\"${performance}\"]")
expect("Colour --json: item hits" "${items}" "[\"${lines}\",\"${lines}\"]")
expect("Colour --json: paths" "${paths}" "[\"${sketcher}\",\"${performance}\",\"${lines}\"]")
expect("Colour --json: text" "${text}" "Colour")

# German folds both sides: "Groesse" finds "größe", and so does "Größe".
search("Groesse" German)
expect("Groesse: paths" "${out}" "${performance}\n${sketcher}\n")
search("GRÖSSE" German)
expect("GRÖSSE: paths" "${out}" "${performance}\n${sketcher}\n")
# English folds nothing.
file(COPY_FILE ${work}/index/MePrefSearchIndexGerman.txt ${work}/index/MePrefSearchIndexEnglish.txt)
search("Groesse" English)
expect("Groesse in English: paths" "${out}" "")

# Without an index file for the language the command fails and says so.
search("Colour" Italian)
expect("no index: exit code" "${code}" "2")
string(FIND "${errors}" "no search index file" said)
if(said EQUAL -1)
  message(FATAL_ERROR "no index: the message does not say so:\n${errors}")
endif()
expect("no index: output" "${out}" "")

# A text of invalid UTF-8 is searched and shown with the replacement character.
string(ASCII 255 invalid)
search("col${invalid}our" English --json)
expect("invalid UTF-8 --json: exit code" "${code}" "0")
string(JSON text GET "${out}" text)
string(ASCII 239 191 189 replacement) # U+FFFD in UTF-8
expect("invalid UTF-8 --json: text" "${text}" "col${replacement}our")
