# Writes the registry stand-in that maps the driver's class identifier to its library.
#   cmake -DLIBRARY=<path> -DCLASS_ID=<{guid}> -DOUTPUT=<file> -P WriteRegistryFile.cmake

function(registry_string value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

registry_string("${LIBRARY}" library)
registry_string("Both" threading)

file(WRITE "${OUTPUT}.tmp"
"REGEDIT4

[HKEY_CLASSES_ROOT\\CLSID\\${CLASS_ID}\\InprocServer32]
@=${library}
\"ThreadingModel\"=${threading}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
