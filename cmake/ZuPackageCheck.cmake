# SPDX-License-Identifier: MIT
# Read by cpack before it packs. The Debian packages are made from the build that
# tools/package configures: from another one libzu1 would hold no library, or the files would
# lie under /usr/local. cpack -G DEB stops there with a message that says so.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_ZU_NOT_FOR_PACKAGES)
  list(JOIN CPACK_ZU_NOT_FOR_PACKAGES ", " lacking)
  message(FATAL_ERROR "Make the Debian packages with tools/package, which configures a build "
          "of their own (build-package/ by default): this build lacks what they need, "
          "${lacking}.")
endif()
