# Fails when a file includes a header of a folder above its own: dependencies
# point one way, from each layer to the layers below it. The platform's
# services are layers of their own, lowest first; folders of one entry of the
# list (separated by commas) are peers, which may include each other.
# Run with -DSOURCE=<root of the tree to check>.
set(layers
  Platform/Base Platform/System Platform/Xml Platform/Settings Platform/Catalog Platform/Units Platform/Script
  Platform/Introspection Platform/Widgets Platform/Component Platform/Frame Platform/Registration
  PlatformContracts PreferenceControls PreferenceModel
  "PreferencesManager,PreferenceSearch,PreferenceDump"
  apps)

set(faults "")

# The layer of every folder, and of every header by its bare name.
set(level 0)
foreach(entry IN LISTS layers)
  string(REPLACE "," ";" peers "${entry}")
  foreach(folder IN LISTS peers)
    set(level_of_${folder} ${level})
    file(GLOB_RECURSE headers RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(name ${header} NAME)
      set(layer_of_${name} ${level})
      set(folder_of_${name} ${folder})
    endforeach()
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# A service folder without a place in the order would go unchecked.
file(GLOB services RELATIVE ${SOURCE} ${SOURCE}/Platform/*)
foreach(service IN LISTS services)
  if(IS_DIRECTORY ${SOURCE}/${service} AND NOT DEFINED level_of_${service})
    string(APPEND faults "\n  ${service} has no place in the order of the platform's services")
  endif()
endforeach()

foreach(entry IN LISTS layers)
  string(REPLACE "," ";" peers "${entry}")
  foreach(folder IN LISTS peers)
    file(GLOB_RECURSE sources ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.c)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" included "${line}")
        get_filename_component(name ${included} NAME)
        if(DEFINED layer_of_${name} AND layer_of_${name} GREATER level_of_${folder})
          file(RELATIVE_PATH shown ${SOURCE} ${source})
          string(APPEND faults "\n  ${shown} includes ${name} of ${folder_of_${name}}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "The layers are not kept:${faults}")
endif()
