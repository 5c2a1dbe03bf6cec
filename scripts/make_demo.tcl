# Makes the demo project from the host's synthetic seismic: a cube (optimised
# for crossline access), a bricked copy and a 2D line, with their truth files,
# and an interpretation folder of the cube's horizons gridded from its truth.
set db $env(HUX_DEMO_DB)
set dir [file dirname $db]
set name [project open $db -create]
seismic synthetic $name Synthetic -size {120 100 300} -snr 5 -seed 7 -truth [file join $dir Synthetic-truth.txt]
seismic optimize $name /Seismic/Synthetic
seismic horizons $name /Seismic/Synthetic [file join $dir Synthetic-truth.txt] -folder Interpretation
seismic synthetic $name SyntheticBricks -as brick -size {120 100 300} -snr 5 -seed 7
# Absolute amplitudes as the expansion slowness of the geobody tools.
seismic synthetic $name SyntheticSlowness -as brick -abs -size {120 100 300} -snr 5 -seed 7
seismic synthetic $name SyntheticLine -as line -size {1 400 300} -snr 5 -seed 11 -truth [file join $dir SyntheticLine-truth.txt]
exit 0
