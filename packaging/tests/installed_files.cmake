# SPDX-License-Identifier: MIT
# The files an install puts under its prefix, relative to the prefix: sets installed_files.
# Needs APP_ID and SIZES (the icon's PNG sizes).
set(installed_files
  bin/pumprate
  bin/pumprate-cli
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/doc/pumprate/copyright
  share/doc/pumprate/changelog.gz
  share/man/man1/pumprate.1.gz
  share/man/man1/pumprate-cli.1.gz
  share/man/zh_CN/man1/pumprate-cli.1.gz)
foreach(size IN LISTS SIZES)
  list(APPEND installed_files share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()

# Fails with the differences when the list in actual_var is not the expected set.
function(compare_file_sets what expected_var actual_var)
  set(missing ${${expected_var}})
  set(unexpected ${${actual_var}})
  if(unexpected)
    list(REMOVE_ITEM missing ${unexpected})
  endif()
  if(${expected_var})
    list(REMOVE_ITEM unexpected ${${expected_var}})
  endif()
  if(missing OR unexpected)
    list(JOIN missing "\n  " missing)
    list(JOIN unexpected "\n  " unexpected)
    message(FATAL_ERROR "${what} differ from the expected set\n"
      "missing:\n  ${missing}\nnot expected:\n  ${unexpected}")
  endif()
endfunction()
