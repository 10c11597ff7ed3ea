# Where `cmake --install` puts things: the GNU layout under the prefix. The installed programs find
# their read-only files from their own folder through RINGBLADE_DATA_FROM_BIN, so an installed tree
# works wherever it lands (a package, a temporary prefix) without a source tree.
include(GNUInstallDirs)
set(RINGBLADE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/ringblade")
file(RELATIVE_PATH RINGBLADE_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/ringblade")
