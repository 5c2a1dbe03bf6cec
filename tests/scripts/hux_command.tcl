# Scripted host session: hux on a real 2D line and on a small cube.
# The environment gives HUX_TEST_DATA_DIR and HUX_SCRIPT_WORK_DIR.
set dataDir $env(HUX_TEST_DATA_DIR)
set workDir $env(HUX_SCRIPT_WORK_DIR)
proc fail {text} { puts stderr $text; exit 1 }
proc expectError {script pattern} {
    if {![catch {uplevel 1 $script} message]} { fail "no error from: $script" }
    if {![string match $pattern $message]} { fail "\"$script\" said \"$message\", expected \"$pattern\"" }
}

set segy [file join $dataDir volve10r12-full-twt-arb.sgy]
if {![file exists $segy]} { puts "SKIP: $segy is absent"; exit 0 }
file mkdir $workDir
set projectFile [file join $workDir huxscript.db]
file delete -force $projectFile [file join $workDir arb-hux] [file join $workDir small-hux] [file join $workDir small-hux_1]
set project [project open $projectFile -create]
set line [dict get [seismic import $project $segy arb -as line] path]

# The samples, read straight from the file: IEEE big-endian floats.
set f [open $segy rb]
set bytes [read $f]
close $f
binary scan $bytes @3216Su dtMicro
binary scan $bytes @3220Su nSamples
binary scan $bytes @3600x108Su delay
set dt [expr {$dtMicro / 1000.0}]
set traceBytes [expr {240 + 4 * $nSamples}]
set nTraces [expr {([string length $bytes] - 3600) / $traceBytes}]

# Extrema by the parabola through each local extremum and its two neighbours.
proc fitExtrema {bytes nTraces nSamples traceBytes delay dt sign} {
    set result {}
    for {set t 0} {$t < $nTraces} {incr t} {
        binary scan $bytes @[expr {3600 + $t * $traceBytes + 240}]R$nSamples s
        for {set k 1} {$k < $nSamples - 1} {incr k} {
            set a [expr {$sign * [lindex $s [expr {$k - 1}]]}]
            set b [expr {$sign * [lindex $s $k]}]
            set c [expr {$sign * [lindex $s [expr {$k + 1}]]}]
            if {$b > $a && $b > $c} {
                set p [expr {$k + 0.5 * ($a - $c) / ($a - 2.0 * $b + $c)}]
                lappend result $t [expr {$delay + $p * $dt}]
            }
        }
    }
    return $result
}

# Picks as {trace time ...} in trace order.
proc treatedPicks {} {
    set picks {}
    foreach {trace z amplitude} [treated points TraceNo] { lappend picks [expr {int($trace)}] $z }
    return $picks
}

proc compare {name fitted picked nTraces} {
    for {set t 0} {$t < $nTraces} {incr t} { set want($t) {}; set got($t) {} }
    foreach {t time} $fitted { lappend want($t) $time }
    foreach {t time} $picked { lappend got($t) $time }
    set worst 0.0
    for {set t 0} {$t < $nTraces} {incr t} {
        if {[llength $want($t)] != [llength $got($t)]} {
            fail "$name: trace $t has [llength $got($t)] extrema, the fit finds [llength $want($t)]"
        }
        foreach w $want($t) g [lsort -real $got($t)] {
            set worst [expr {max($worst, abs($w - $g))}]
        }
    }
    return $worst
}

expectError {hux getmax} "for Seismic 2D lines, only."
current $project $line
if {[current] ne [list $project [string trimleft $line /]]} { fail "current gave [current] for $line" }

hux getmax
if {[treated] ne "hux data"} { fail "getmax handed over \"[treated]\"" }
set worst [compare getmax [fitExtrema $bytes $nTraces $nSamples $traceBytes $delay $dt 1] [treatedPicks] $nTraces]
if {$worst > 0.01 * $dt} { fail "getmax times differ from the parabola fit by $worst ms" }
hux getmin
set worst [compare getmin [fitExtrema $bytes $nTraces $nSamples $traceBytes $delay $dt -1] [treatedPicks] $nTraces]
if {$worst > 0.01 * $dt} { fail "getmin times differ from the parabola fit by $worst ms" }
hux getmaxz
if {[llength [treated points TraceNo]] == 0} { fail "getmaxzero found nothing" }

# Usage and argument errors leave their message in the result.
expectError {hux} {wrong # args: should be "hux getmax | getmin | getmaxzero | getminzero | seiscon"}
expectError {hux getma} {ambiguous argument "getma"*}
expectError {hux getmax extra} {wrong # args: should be "hux getmax"}
expectError {hux seiscon width} "argument 'width' must be followed by a number"
expectError {hux seiscon width abc} "argument 'width' must be followed by a number"
expectError {hux seiscon mult 0} "argument 'mult' must be greater than 0"
expectError {hux seiscon width -2} "argument 'width' must be greater than 0"
expectError {hux seiscon pmin} "argument 'pmin' must be followed by an object path"
expectError {hux seiscon pmax "$project : Seismic nothing"} "object path after argument 'pmax' must point to a data set"
expectError {hux seiscon colour 3} {bad argument "colour"*}
# Values typed into a script: non-finite ones, and ones whose bumps or traces
# do not fit (the line has 850 samples), are refused and make nothing.
foreach {arguments pattern} {
    {width inf} "argument 'width' must be a finite number"
    {width -inf} "argument 'width' must be greater than 0"
    {width nan} "argument 'width' must be greater than 0"
    {mult inf} "argument 'mult' must be a finite number"
    {width 1e300} "argument 'width' 1e+300 is wider than the painted trace of 850 samples"
    {width 3e9} "argument 'width' 3e+09 is wider than the painted trace of 850 samples"
    {width 851} "argument 'width' 851 is wider than the painted trace of 850 samples"
    {mult 2 width 1700} "argument 'width' 1700 is wider than the painted trace of 1699 samples"
    {mult 1e12} "argument 'mult' 1e+12 makes traces of *, more than a section can hold"
    {mult 1e300 width 1} "argument 'mult' 1e+300 makes traces*"
    {mult 20000} "argument 'mult' 20000 makes traces of 16980001 samples, more than a section can hold"
} {
    expectError [list hux seiscon {*}$arguments] $pattern
}

# seiscon on the line, twice: two new lines with unique names.
hux seiscon width 3 mult 2
hux seiscon width 850
current $project Seismic/arb-hux
current $project Seismic/arb-hux_1
# The refused runs made no line.
expectError {current $project Seismic/arb-hux_2} "*"
expectError {hux getmax extra} {wrong # args*}

# seiscon on a cube: files beside the project and a new cube; a second run
# whose folder exists fails.
set cube [dict get [seismic synthetic $project small -size {6 7 40} -seed 3] path]
current $project $cube
hux seiscon mult 2
current $project Seismic/small-hux
set files [lsort [glob -nocomplain -tails -directory [file join $workDir small-hux] *]]
if {$files ne {small-hux.0 small-hux.1 small-hux.2 small-hux.3 small-hux.4 small-hux.5}} { fail "cube files: $files" }
if {[file size [file join $workDir small-hux small-hux.0]] != 7 * 79} { fail "inline file of [file size [file join $workDir small-hux small-hux.0]] bytes" }
current $project $cube
# 40 samples a trace and 7 traces an inline.
expectError {hux seiscon mult 1e12} "argument 'mult' 1e+12 makes traces*"
expectError {hux seiscon width 3e9} "argument 'width' 3e+09 is wider than the painted trace of 40 samples"
expectError {hux seiscon width inf} "argument 'width' must be a finite number"
if {[file exists [file join $workDir small-hux_1]]} { fail "a refused run made its folder" }
file mkdir [file join $workDir small-hux_1]
expectError {hux seiscon} "Directory * exists."
current none
expectError {hux seiscon} "for seismic data, only."
exit 0
