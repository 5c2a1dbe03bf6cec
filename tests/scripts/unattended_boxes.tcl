# Scripted host session without a display: a run that asks for an answer
# (an output folder that exists already) takes the box's default answer and
# logs it, and the script goes on.
set dir [file join [pwd] unattended-[pid]]
file delete -force $dir
file mkdir $dir
project open [file join $dir p.db] -create
seismic synthetic p Cube -as brick -size {8 9 40} -seed 4
set run {command run {Seismic Volume Attributes} p/Seismic/Cube -attributeName {Trackline Length} -outputName vout}
eval $run
# The folder exists now: the second run is told so and makes nothing.
eval $run
puts stderr "script went on"
project close p
file delete -force $dir
exit 0
