# JUCE's modules are compiled once into static libraries that every program and test links.
#   kiv_juce       : everything the application needs
#   kiv_juce_core  : core and events only (the launcher)
#
# The framework settings the system relies on are kept here, in one list.
set(KIV_JUCE_SETTINGS
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_USE_CURL=1
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_WEB_BROWSER=1
  JUCE_STANDALONE_APPLICATION=1
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_DARK_SPLASH_SCREEN=1
  JUCE_REPORT_APP_USAGE=0
  JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
  JUCE_ALSA=1
  JUCE_JACK=0
)

pkg_check_modules(KIV_SYS_CORE REQUIRED IMPORTED_TARGET libcurl)
# Debian's juce_graphics reads PNG and JPEG images through the system libraries.
pkg_check_modules(KIV_SYS_GUI REQUIRED IMPORTED_TARGET alsa freetype2 fontconfig x11 xext xrandr xinerama xcursor gl libpng libjpeg)

function(kiv_add_juce_library name)
  cmake_parse_arguments(ARG "" "" "MODULES;SYSTEM_LIBS" ${ARGN})
  add_library(${name} STATIC)
  set(modules)
  foreach(m IN LISTS ARG_MODULES)
    list(APPEND modules juce::${m})
  endforeach()
  target_link_libraries(${name}
    PRIVATE ${modules}
    PUBLIC juce::juce_recommended_config_flags juce::juce_recommended_warning_flags ${ARG_SYSTEM_LIBS} pthread dl rt)
  target_compile_definitions(${name} PUBLIC ${KIV_JUCE_SETTINGS})
  # Consumers see the module headers and the module settings without compiling the modules again.
  target_include_directories(${name} INTERFACE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name} INTERFACE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  # The framework's own warnings are not ours to fix.
  target_compile_options(${name} PRIVATE -w)
endfunction()

kiv_add_juce_library(kiv_juce_core
  MODULES juce_core juce_events
  SYSTEM_LIBS PkgConfig::KIV_SYS_CORE)

kiv_add_juce_library(kiv_juce
  MODULES juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
          juce_audio_basics juce_audio_devices
          juce_cryptography
  SYSTEM_LIBS PkgConfig::KIV_SYS_CORE PkgConfig::KIV_SYS_GUI)

# The embedded web browser: the framework needs GTK's and WebKit's headers and loads
# "libgtk-3.so" and "libwebkit2gtk-4.0.so" itself at run time (the -dev packages provide them).
pkg_check_modules(KIV_SYS_WEB REQUIRED gtk+-x11-3.0 webkit2gtk-4.0)
target_include_directories(kiv_juce SYSTEM PRIVATE ${KIV_SYS_WEB_INCLUDE_DIRS})

# Our own targets: warnings on, framework warnings suppressed through system includes.
function(kiv_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
