# The Debian package, made from everything that the install rules put in
# place:  cpack -G DEB  in the build folder.
if(NOT UNIX OR APPLE)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reelpress)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reelpress developers")
set(CPACK_PACKAGE_CONTACT "Reelpress developers <reelpress@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop program that shrinks video files with ffmpeg")
set(CPACK_PACKAGE_DESCRIPTION
"Reelpress makes video files smaller, first of all the large Motion-JPEG
clips that digital still cameras record. It hands each file to the ffmpeg
transcoder with the output format, frame size and quality chosen in its
window, and writes the smaller copy beside the original.

It converts one file, every file of one extension in a folder, or every
clip of a folder and the folders below it (a whole camera card), several
side by side; a run can be paused and stopped. It never writes over an
existing file, and deletes an input only after a conversion that holds the
whole clip, when asked to. Every step is reported in the window, with the
sizes and the space saved.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The wxWidgets and C++ runtime packages are read off the binary by
# dpkg-shlibdeps. ffmpeg is started by name, so no library link shows it,
# and without it the program converts nothing: a dependency, not a
# recommendation. wxWidgets' own texts (the dialogs' buttons) in the
# user's language come with its catalogues.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ffmpeg)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wx3.2-i18n)

set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders the install makes on the way get 0755 whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

include(CPack)
