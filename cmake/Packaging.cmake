# The Debian package, made from the install rules by CPack:
#   cmake --build build --target package   ->   build/quillet_VERSION_ARCH.deb
# The version is the project's (project() in the root CMakeLists.txt), the one
# every program's --version prints. The dependencies are found by dpkg-shlibdeps
# from the installed programs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "the Quillet developers")
set(CPACK_PACKAGE_CONTACT "the Quillet developers <quillet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text files as self-displaying DOS programs")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "quilgen turns a DOS text file into NAME.com, a small 8086 viewer followed by\n"
       "the text, that shows it full-screen on any PC with DOS 2 or later. quillet\n"
       "does the same for today's UTF-8 texts, gives the text back out of a generated\n"
       "file and shows one running without DOS; pcsim runs a generated file on an\n"
       "emulated PC. QUILGEN.COM, the Generator as a DOS program, comes along.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: quillet shot draws with the console font of
# console-data, read at run time; the rest works without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS console-data)
# Files and folders owned by root with the usual modes, whatever the build's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's changelog of the package, compressed as Debian keeps it.
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in" "${CMAKE_BINARY_DIR}/changelog" @ONLY)
execute_process(COMMAND gzip -9nf "${CMAKE_BINARY_DIR}/changelog" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${CMAKE_BINARY_DIR}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quillet")
include(CPack)
