#!/bin/sh
# The strip that CPack runs on the installed programs (CMAKE_STRIP): as Debian's
# dh_strip does, it also drops the .comment and .note sections, which only name
# the compiler.
exec strip --remove-section=.comment --remove-section=.note "$@"
