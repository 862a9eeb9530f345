There were 2 Peaks found from m/z=   300.00    to m/z=   600.00.
POSITIVE ION MODE
Noise threshold: 0.000000        Peak threshold: 0.000000

 Peak Location    Peak Height

   350.0000   10.0000   1.0   5000   300000.0
ÿ
