There were 3 Peaks found from m/z=   200.00    to m/z=  1200.00.
NEGATIVE ION MODE
Noise threshold: 1.500000        Peak threshold: 3.000000
Data Detected at (seconds): 125.250000
 Center of Mass for the Assigned Window is    612.3456

 Peak Location    Peak Height       Scaled Abundance      Resolving Power      Frequency

   250.12345         12.5000       1.2500000     80000          430000.125000
   612.00000        100.0000       10.0000000     120000          175000.500000
  1100.50000          3.2500       0.3250000     60000          97500.000000
