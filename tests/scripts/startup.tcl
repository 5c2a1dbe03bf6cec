# Scripted host session: the module is loaded at start-up and provides its package.
set version [package require Hux]
if {$version ne "1.0"} {
    puts stderr "package require Hux gave '$version'"
    exit 3
}
exit 0
